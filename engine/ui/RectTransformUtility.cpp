/*
 * Converts points between screen pixels, world space and an element's local space. The outermost
 * canvas decides the route: an overlay canvas goes through its own transform and scale factor,
 * anything else through a camera. The local-space and containment tests build on
 * ScreenPointToWorldPoint, and the opposite direction runs through a ScreenMapping.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace Engine::RectTransformUtility {
namespace {
// No canvas counts as not overlay, so callers may dereference the root once this returns true.
bool Overlay(const Canvas* root) { return root && root->renderMode != RenderMode::WorldSpace; }
Vector2 ScreenCentre() { return {Screen::width / 2.0f, Screen::height / 2.0f}; }
}  // namespace

const Canvas* RootCanvas(const GameObject& g) {
    const Canvas* found = nullptr;
    // The walk goes on to the top and the last canvas found wins, so nested canvases give way to
    // the outer one.
    for (const GameObject* o = &g; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

float ScaleFactor(const Canvas& root) {
    auto* scaler = root.GetComponent<CanvasScaler>();
    if (!scaler || scaler->referenceResolution.x <= 0 || scaler->referenceResolution.y <= 0) return 1;
    // Blending logarithms makes opposite ratios cancel out: width at 2 times and height at 0.5
    // times the reference, matched halfway, give 2^0 = 1.
    float w = std::log2(Screen::width / scaler->referenceResolution.x);
    float h = std::log2(Screen::height / scaler->referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(scaler->matchWidthOrHeight)));
}

const Camera* EventCamera(const GameObject& g, const Camera* cam) {
    const Canvas* root = RootCanvas(g);
    if (Overlay(root)) return nullptr;
    if (cam) return cam;
    if (root)
        if (Camera* c = root->worldCamera.Get()) return c;
    return Camera::main();
}

bool ScreenPointToWorldPoint(const GameObject& g, Vector2 screen, const Camera* cam, Vector3& world) {
    const Canvas* root = RootCanvas(g);
    if (Overlay(root)) {
        float k = ScaleFactor(*root);
        Vector2 c = ScreenCentre();
        // On a screen 1920 wide at scale 2, pixel 1160 is 200 right of the centre and so lands at
        // local x = 100.
        world = root->transform().TransformPoint({(screen.x - c.x) / k, (screen.y - c.y) / k, 0});
        return true;
    }
    const Camera* camera = EventCamera(g, cam);
    if (!camera) return false;
    world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // The object's own z replaces the camera's result, which puts the point at the object's depth.
    world.z = g.transform().position().z;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* cam, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPoint(rect.gameObject(), screen, cam, world)) return false;
    Vector3 l = rect.transform().InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* cam) {
    Vector2 local;
    // local is filled in only when the conversion succeeds, so that test must come first.
    return ScreenPointToLocalPointInRectangle(rect, screen, cam, local) && rect.rect().Contains(local);
}

ScreenMapping MappingOf(const GameObject& g, const Camera* cam) {
    ScreenMapping m;
    const Canvas* root = RootCanvas(g);
    if (Overlay(root)) {
        m.overlay = root;
        m.scale = ScaleFactor(*root);
        return m;
    }
    // Same order of choice as EventCamera, without a second walk to the root.
    if (cam) m.camera = cam;
    else if (Camera* c = root ? root->worldCamera.Get() : nullptr) m.camera = c;
    else m.camera = Camera::main();
    return m;
}

Vector2 ScreenMapping::ToScreen(Vector3 world) const {
    if (overlay) {
        // Inverse of the overlay branch in ScreenPointToWorldPoint.
        Vector3 l = overlay->transform().InverseTransformPoint(world);
        Vector2 c = ScreenCentre();
        return {l.x * scale + c.x, l.y * scale + c.y};
    }
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 WorldToScreenPoint(const GameObject& g, Vector3 world, const Camera* cam) {
    return MappingOf(g, cam).ToScreen(world);
}

Vector2 ScreenCenterOf(const GameObject& g, const Camera* cam) {
    Vector3 world = g.transform().position();
    if (auto* rt = g.GetComponent<RectTransform>()) {
        // The position marks the pivot, which is off centre unless the pivot is 0.5: with pivot 0
        // and width 100 the centre lies 50 to the right.
        Vector2 c = rt->rect().center();
        world = g.transform().TransformPoint({c.x, c.y, 0});
    }
    return WorldToScreenPoint(g, world, cam);
}

}  // namespace Engine::RectTransformUtility
