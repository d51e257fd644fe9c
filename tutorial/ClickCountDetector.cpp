/*
 * Keeps the count of the newest click and a running sum of all counts until both are reset.
 */
#include "tutorial/ClickCountDetector.h"

#include "engine/core/ComponentRegistrar.h"

void ClickCountDetector::OnPointerClick(Engine::PointerEventData& eventData) {
    clickCount = eventData.clickCount;
    // Two events with counts 1 and 2 add 3 here, not 2.
    totalCLick += eventData.clickCount;
}

void ClickCountDetector::ResetAll() {
    clickCount = 0;
    totalCLick = 0;
}

ENGINE_COMPONENT(ClickCountDetector)
