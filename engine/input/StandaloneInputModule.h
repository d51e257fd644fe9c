#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/input/PointerEventData.h"

namespace Engine {

// Turns touches and the mouse into pointer events: down, up and click on the object pressed, and the drag
// events (a drag starts when a press moves by the drag threshold). When a drag starts on another object than
// the one pressed, the press is let go and no click follows. On release the order is up, click, end of drag.
class StandaloneInputModule : public Component {
public:
    float multiClickTime = 0.3f;  // the longest gap between presses that still counts up clickCount
    ENGINE_FIELDS(StandaloneInputModule, multiClickTime)

    void Process();
    // The pointer's data, when the pointer is known.
    const PointerEventData* GetPointerData(int pointerId) const;

private:
    bool IsActiveAndEnabledSafe() const;
    void Press(PointerEventData& data, const RaycastResult& hit);
    void Release(PointerEventData& data, bool cancelled);
    void Drag(PointerEventData& data);
    std::map<int, PointerEventData> pointers_;
};

}  // namespace Engine
