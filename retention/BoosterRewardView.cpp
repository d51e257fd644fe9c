/*
 * Fills in a reward's picture and count, skipping whichever of the two references is not set.
 */
#include "retention/BoosterRewardView.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void BoosterRewardView::Initialize(const std::string& sprite, int count) {
    if (icon) icon->sprite = sprite;
    if (value) value->SetText("x" + std::to_string(count));
}

ENGINE_COMPONENT(BoosterRewardView)
