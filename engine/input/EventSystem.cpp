/*
 * Keeps track of the current event system, runs its input module once per input phase, and answers
 * what lies under a screen point. OnEnable and OnDisable maintain g_current, the one piece of
 * shared state, and Tick goes through current() to reach the module. The hit tests keep nothing
 * between calls: they ask UiRaycast for UI and PointerArea for scene objects.
 */
#include "engine/input/EventSystem.h"

#include <string>

#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/World.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/input/PointerArea.h"
#include "engine/input/StandaloneInputModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiRaycast.h"

namespace Engine {
namespace {
Ref<EventSystem> g_current;
StaticReset reset{[] { g_current = nullptr; }};
// After raw input (0) and the touch gestures (10).
FrameSystem eventSystemTick{FramePhase::Input, 20, &EventSystem::Tick};
}  // namespace

EventSystem* EventSystem::current() {
    if (auto* e = g_current.Get(); e && !e->IsDestroyed()) return e;
    // The system found here is not stored in g_current, so the list is walked again on the next
    // call.
    for (Component* c : World::Current().ComponentsOfKind(ComponentKind::EventSystem))
        if (c && !c->IsDestroyed() && c->gameObject().activeInHierarchy()) return static_cast<EventSystem*>(c);
    return nullptr;
}
void EventSystem::OnEnable() {
    // The first live system keeps its place; enabling a second one does not replace it.
    if (!g_current.IsLive()) g_current = this;
    // The placeholder art's sizes are read once per process: here, as the scene loads, rather than at the
    // first tap's hit test in the middle of play.
    Sprites::SizeOf(std::string());
}
void EventSystem::OnDisable() {
    // Only the holder clears the reference. No successor is named, so current() falls back to the
    // world's list.
    if (g_current.Get() == this) g_current = nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
    auto hits = UiRaycast::RaycastAll(screen);
    for (auto& h : PointerArea::RaycastAll(screen)) hits.push_back(h);
    return hits;
}

GameObject* EventSystem::UIElementAt(Vector2 screen) {
    auto hits = UiRaycast::RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

GameObject* EventSystem::SceneObjectAt(Vector2 screen) {
    auto hits = PointerArea::RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

std::optional<Vector2> EventSystem::ScreenPointOf(const GameObject& g) {
    if (auto* area = g.GetComponent<PointerArea>()) {
        // Areas are hit through the main camera whatever their parents are.
        const Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        // The offset is in the object's local space, so its transform is applied before the camera
        // projects it.
        Vector3 s = cam->WorldToScreenPoint(g.transform().TransformPoint({area->offset.x, area->offset.y, 0}));
        return Vector2{s.x, s.y};
    }
    const Canvas* root = RectTransformUtility::RootCanvas(g);
    const bool overlay = root && root->renderMode != RenderMode::WorldSpace;
    // An overlay canvas needs no camera; a world-space canvas, or an object under no canvas, does.
    if (!overlay && !RectTransformUtility::EventCamera(g)) return std::nullopt;
    return RectTransformUtility::ScreenCenterOf(g);
}

bool EventSystem::IsPointerOverUI(Vector2 screen) { return UIElementAt(screen) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A finger lifted this frame is still listed and counts. A mouse hovering with no button down
    // is not a touch, so it gives false.
    for (auto& t : Input::touches())
        if (t.fingerId == pointerId) return IsPointerOverUI(t.position);
    return false;
}

void EventSystem::Tick() {
    EventSystem* es = current();
    // The fallback in current() checks only that the object is active, so the component's own
    // enabled state is tested here.
    if (!es || !es->isActiveAndEnabled()) return;
    auto* module = es->GetComponent<StandaloneInputModule>();
    if (!module || !module->isActiveAndEnabled()) return;
    module->Process();
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::EventSystem)
