/*
 * Fills a row that compares two values, skipping parts that are not set, and can hide it again.
 */
#include "app/ViewUpgradeProperty.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ViewUpgradeProperty::Initialized(const std::string& current, float currentNumber, const std::string& next,
                                      float nextNumber) {
    if (currentIcon) currentIcon->sprite = current;
    if (nextIcon) nextIcon->sprite = next;
    if (currentValue) currentValue->SetText(fmt::format("{}", currentNumber));
    if (nextValue) nextValue->SetText(fmt::format("{}", nextNumber));
}

// Initialized does not switch the object back on, so a hidden row must be activated before it is
// reused.
void ViewUpgradeProperty::Deinitialized() { gameObject().SetActive(false); }

ENGINE_COMPONENT(ViewUpgradeProperty)
