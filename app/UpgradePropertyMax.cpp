/*
 * Fills one row with a picture and a number, skipping either part when its reference is not set.
 */
#include "app/UpgradePropertyMax.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void UpgradePropertyMax::Initialized(const std::string& icon, float value) {
    if (currentIcon) currentIcon->sprite = icon;
    if (currentValue) currentValue->SetText(fmt::format("{}", value));
}

ENGINE_COMPONENT(UpgradePropertyMax)
