#pragma once
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"

namespace Engine {

// Routes pointer input to the UI and to touchable scene objects; one is current. Without an enabled event
// system (and its input module) no pointer events are sent, as in a scene that has none.
class EventSystem : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::EventSystem;
    int pixelDragThreshold = 10;  // screen pixels a press must move before it becomes a drag
    ENGINE_FIELDS(EventSystem, pixelDragThreshold)

    // The one made current by its OnEnable; else the first active one in creation order (from the world's
    // list of event systems, never a search of the scene).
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
    // The screen point a tap on `g` aims at, mapped the way RaycastAll maps back: a touchable scene object's
    // area centre through the main camera, a UI element's rectangle centre through its canvas (an overlay
    // canvas by its scale, a world-space one through its camera), else the object's position the same way.
    // No value when no camera can place it. Whether the point reaches `g` depends on what lies over it.
    static std::optional<Vector2> ScreenPointOf(const GameObject& g);
    // The finger (or mouse, id -1) is down over a UI element.
    bool IsPointerOverGameObject(int pointerId) const;

    // Runs the input module on the current event system; the frame loop calls it in the input phase.
    static void Tick();
};

}  // namespace Engine
