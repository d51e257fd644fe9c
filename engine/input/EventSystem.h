#pragma once
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"

namespace Engine {

// Routes pointer input to the UI and to touchable scene objects; one is current. Without an enabled event
// system (and its input module) no pointer events are sent, as in a scene that has none.
class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;  // screen pixels a press must move before it becomes a drag
    ENGINE_FIELDS(EventSystem, pixelDragThreshold)

    static EventSystem* current();
    void OnEnable() override;
    void OnDisable() override;

    // Everything under a screen point, topmost first: UI elements (by canvas order), then scene objects.
    static std::vector<RaycastResult> RaycastAll(Vector2 screen);
    // The topmost UI element under the point, or nullptr.
    static GameObject* UIElementAt(Vector2 screen);
    // The topmost touchable scene object under the point, or nullptr.
    static GameObject* SceneObjectAt(Vector2 screen);
    static bool IsPointerOverUI(Vector2 screen);
    // The finger (or mouse, id -1) is down over a UI element.
    bool IsPointerOverGameObject(int pointerId) const;

    // Runs the input module on the current event system; the frame loop calls it in the input phase.
    static void Tick();
};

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
