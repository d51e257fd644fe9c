/*
 * Finds the UI elements under a screen point, ordered by descending draw key. RaycastAll goes
 * through the current world's components, keeps active raycast targets on an active canvas, and
 * tests the point in each element's local space against GraphicRect. Masks and canvas groups can
 * still reject a hit before it is collected and sorted.
 */
#include "engine/ui/UiRaycast.h"

#include <algorithm>
#include <set>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace Engine::UiRaycast {

bool IsRaycastTarget(const Component& c) {
    switch (c.type().kind) {
        case ComponentKind::Image: return static_cast<const Image&>(c).raycastTarget;
        case ComponentKind::RawImage: return static_cast<const RawImage&>(c).raycastTarget;
        case ComponentKind::Text: return static_cast<const Text&>(c).raycastTarget;
        default: return false;
    }
}

// An element without a RectTransform gets a rectangle centred on its origin, sized by its picture
// or, for other kinds, 300 by 60, which spans -150 to 150 across.
Rect GraphicRect(const Component& graphic) {
    if (auto* rt = graphic.GetComponent<RectTransform>()) return rt->rect();
    Vector2 size{300, 60};
    if (graphic.type().kind == ComponentKind::Image) size = Sprites::SizeOf(static_cast<const Image&>(graphic).sprite);
    if (graphic.type().kind == ComponentKind::RawImage)
        size = Sprites::SizeOf(static_cast<const RawImage&>(graphic).texture);
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

std::vector<RaycastResult> RaycastAll(Vector2 screen) {
    struct Hit {
        DrawKey key;
        RaycastResult result;
    };
    std::vector<Hit> hits;
    // Objects already hit, so that one with several graphics is reported once. An object enters
    // after passing all tests, so if its first graphic misses, another can still hit.
    std::set<const GameObject*> seen;
    if (!World::HasCurrent()) return {};
    for (Component* c : World::Current().AllComponents(false)) {
        if (!c->isActiveAndEnabled() || !IsRaycastTarget(*c)) continue;
        GameObject& g = c->gameObject();
        if (seen.count(&g)) continue;
        auto* canvas = g.GetComponentInParent<Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        Vector3 world;
        if (!RectTransformUtility::ScreenPointToWorldPoint(g, screen, nullptr, world)) continue;
        // Hit over what is drawn, so an element on no rectangle of its own is hit where it shows.
        const Vector3 local = g.transform().InverseTransformPoint(world);
        if (!GraphicRect(*c).Contains({local.x, local.y})) continue;
        if (!Mask::PassesMasks(g, world) || !CanvasGroup::AllowsRaycasts(g)) continue;
        seen.insert(&g);
        RaycastResult r;
        r.gameObject = &g;
        r.worldPosition = world;
        r.screenPosition = screen;
        r.camera = const_cast<Camera*>(RectTransformUtility::EventCamera(g));
        r.isUI = true;
        hits.push_back({DrawKeyOf(g), r});
    }
    // The swapped comparison puts the largest key first, and the stable sort leaves equal keys in
    // the order they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return b.key < a.key; });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.result);
    return out;
}

}  // namespace Engine::UiRaycast
