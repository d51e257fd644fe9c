#pragma once
// The tap counter of the tutorial's main frame. It sits on the frame's object before the frame's button, so
// that the event system, which calls every click handler of the object in component order, counts a tap
// before the frame's tap action reads the count.
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"

class ClickCountDetector : public Engine::Component, public Engine::IPointerClickHandler {
public:
    int clickCount = 0;  // the click count of the last click (2 for the second tap of a double tap)
    int totalCLick = 0;  // the sum of the click counts since the last ResetAll

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // Both counters to 0 (the director's ClearAll).
    void ResetAll();
};
