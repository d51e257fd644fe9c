/*
 * Finds the scene objects under a screen point, topmost first. RaycastAll takes the point into the
 * world through the main camera, lets ContainsWorldPoint test it against each enabled area, and
 * sorts the hits by draw key. Without a current world or main camera the result is empty.
 */
#include "engine/input/PointerArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Engine {

bool PointerArea::ContainsWorldPoint(Vector3 world) const {
    Vector3 l = transform().InverseTransformPoint(world);
    // Edges count as inside: with size 100 and offset 0, local x from -50 to 50 hits. Local z
    // plays no part.
    return std::abs(l.x - offset.x) <= size.x / 2 && std::abs(l.y - offset.y) <= size.y / 2;
}

std::vector<RaycastResult> PointerArea::RaycastAll(Vector2 screen) {
    struct Hit {
        DrawKey key;
        RaycastResult result;
    };
    std::vector<Hit> hits;
    if (!World::HasCurrent()) return {};
    Camera* cam = Camera::main();
    if (!cam) return {};
    for (Component* c : World::Current().AllComponents(false)) {
        if (c->type().kind != ComponentKind::PointerArea) continue;
        auto* area = static_cast<PointerArea*>(c);
        if (!area->isActiveAndEnabled()) continue;
        Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        // Puts the point at the area's own depth before it goes into local space.
        world.z = area->transform().position().z;
        if (!area->ContainsWorldPoint(world)) continue;
        RaycastResult r;
        r.gameObject = &area->gameObject();
        r.worldPosition = world;
        r.screenPosition = screen;
        r.camera = cam;
        hits.push_back({DrawKeyOf(area->gameObject()), r});
    }
    // Areas with equal keys keep the order in which the world listed them.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return b.key < a.key; });
    std::vector<RaycastResult> out;
    for (auto& h : hits) out.push_back(h.result);
    return out;
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::PointerArea)
