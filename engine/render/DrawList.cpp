/*
 * Turns the components of the current world into a flat list of items in screen coordinates,
 * sorted for drawing. Build fills an item according to the component's kind, then applies what all
 * kinds share: canvas visibility, group alpha, mask clip and draw key. The helpers above it walk
 * up the parents for these, and Place computes the screen corners that ScaleOf needs afterwards.
 * The list is built anew at each call.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/World.h"
#include "engine/input/PointerArea.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiRaycast.h"

namespace Engine {
namespace {

constexpr Vector2 kSkeletonSize{160, 160};  // a skeleton stand-in without a touch area
constexpr Vector2 kMarkerSize{24, 24};      // a particle effect's marker

// The local rectangle an object draws in: its UI rectangle, else a size centred on its position.
Rect LocalRect(const GameObject& g, Vector2 fallback) {
    if (auto* rt = g.GetComponent<RectTransform>()) return rt->rect();
    return {-fallback.x / 2, -fallback.y / 2, fallback.x, fallback.y};
}

// A component under a disabled canvas, or one hidden by a canvas group at alpha 0, shows nothing.
float GroupAlpha(const GameObject& g) {
    float alpha = 1;
    for (const GameObject* o = &g; o; o = o->parent()) {
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled()) {
            // Alphas multiply on the way up: 0.5 inside a group of 0.8 gives 0.4. A group that
            // ignores its parents still counts itself before the walk ends, while a disabled group
            // is passed over together with its ignore flag.
            alpha *= group->alpha;
            if (group->ignoreParentGroups) break;
        }
    }
    return alpha;
}

bool CanvasShows(const GameObject& g) {
    auto* canvas = g.GetComponentInParent<Canvas>();
    // An object with no canvas counts as shown.
    return !canvas || canvas->isActiveAndEnabled();
}

void Place(DrawItem& item, const GameObject& g, Rect local) {
    // The corners run around the rectangle from (xMin, yMin) by way of (xMin, yMax). ScaleOf
    // depends on the first two being the ends of one vertical edge, so keep this order.
    const Vector3 corners[4] = {{local.xMin(), local.yMin(), 0},
                                {local.xMin(), local.yMax(), 0},
                                {local.xMax(), local.yMax(), 0},
                                {local.xMax(), local.yMin(), 0}};
    // Starts inside out, so that the first corner replaces all four values.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vector2 s = RectTransformUtility::WorldToScreenPoint(g, g.transform().TransformPoint(corners[i]));
        item.corners[i] = s;
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    // The upright box around the corners; for a rotated element it is larger than the element
    // itself.
    item.bounds = {x0, y0, x1 - x0, y1 - y0};
}

// Screen pixels per local unit along the element's vertical edge.
float ScaleOf(const DrawItem& item, Rect local) {
    // A flat rectangle has no edge to measure and would divide by zero.
    if (local.height <= 0) return 1;
    Vector2 d = item.corners[1] - item.corners[0];
    // The length of the edge, not its height on screen, so rotation leaves the scale alone. An
    // edge 50 units high that spans 100 pixels gives 2, and text of size 20 is then drawn at 40.
    return std::sqrt(d.x * d.x + d.y * d.y) / local.height;
}

// The screen rectangle every enabled mask above the object leaves open (masks nest by intersection); false
// when no mask is above it.
bool MaskClip(const GameObject& g, Rect& out) {
    bool any = false;
    float x0 = -1e30f, y0 = -1e30f, x1 = 1e30f, y1 = 1e30f;
    // Starts at the parent: a mask does not clip the object it sits on.
    for (const GameObject* o = g.parent(); o; o = o->parent()) {
        auto* mask = o->GetComponent<Mask>();
        auto* rectMask = o->GetComponent<RectMask2D>();
        if (!((mask && mask->enabled()) || (rectMask && rectMask->enabled()))) continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        DrawItem box;
        Place(box, *o, rt->rect());
        // Each mask can only narrow the opening. The bounds are used, so a rotated mask clips to
        // the upright box around it.
        x0 = std::max(x0, box.bounds.xMin());
        y0 = std::max(y0, box.bounds.yMin());
        x1 = std::min(x1, box.bounds.xMax());
        y1 = std::min(y1, box.bounds.yMax());
        any = true;
    }
    // Masks that do not meet leave a size of 0, not a negative one: 0 to 100 and 150 to 200 give x
    // 150 and width 0. The result is still true, so the object counts as clipped. Without a mask,
    // out is left untouched.
    if (any) out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return any;
}

struct Entry {
    DrawItem item;
    std::size_t sequence;  // creation order, for components of one object
};

}  // namespace

DrawList DrawList::Build() {
    DrawList list;
    if (!World::HasCurrent()) return list;
    std::vector<Entry> entries;
    std::size_t sequence = 0;
    for (Component* c : World::Current().AllComponents(false)) {
        // Counted before the skips below; the gaps do no harm, as only the order is used.
        ++sequence;
        if (!c->isActiveAndEnabled() || c->IsDestroyed()) continue;
        const GameObject& g = c->gameObject();
        DrawItem item;
        item.object = &g;
        // The kind alone decides the casts below, so a component that reports one of these kinds
        // must derive from the class it is cast to.
        const ComponentKind kind = c->type().kind;
        if (kind == ComponentKind::Image) {
            auto* image = static_cast<Image*>(c);
            item.kind = DrawKind::Image;
            item.name = image->sprite;
            item.color = image->color;
            item.fillAmount = Mathf::Clamp01(image->fillAmount);
            item.fillMethod = image->fillMethod;
            item.fillOrigin = image->fillOrigin;
            item.grayScale = image->material == "GrayScale";
            Place(item, g, UiRaycast::GraphicRect(*image));
        } else if (kind == ComponentKind::RawImage) {
            auto* raw = static_cast<RawImage*>(c);
            item.kind = DrawKind::Image;
            item.name = raw->texture;
            item.color = raw->color;
            Place(item, g, UiRaycast::GraphicRect(*raw));
        } else if (kind == ComponentKind::Text) {
            auto* text = static_cast<Text*>(c);
            item.kind = DrawKind::Text;
            item.name = text->GetParsedText();
            if (item.name.empty()) continue;
            item.color = text->color;
            item.font = text->font;
            item.alignment = text->alignment;
            item.wordWrap = text->enableWordWrapping;
            Rect local = UiRaycast::GraphicRect(*text);
            Place(item, g, local);
            // Must follow Place, since ScaleOf reads the corners that Place has just set.
            item.fontSize = text->fontSize * ScaleOf(item, local);
        } else if (kind == ComponentKind::Skeleton) {
            auto* skeleton = static_cast<SkeletonBase*>(c);
            item.kind = DrawKind::Skeleton;
            item.skeleton = std::filesystem::path(skeleton->skeletonDataAsset).filename().string();
            // Without a state, or with nothing on track 0, the name is left unset and the skeleton
            // is still listed.
            if (AnimationState* state = skeleton->GetAnimationState())
                if (auto entry = state->GetCurrent(0)) item.name = entry->AnimationName();
            Vector2 size = kSkeletonSize;
            // The touch area's size matters only for an object without a RectTransform; LocalRect
            // prefers the latter.
            if (auto* area = g.GetComponent<PointerArea>()) size = area->size;
            Place(item, g, LocalRect(g, size));
        } else if (kind == ComponentKind::Particles) {
            auto* particles = static_cast<ParticleSystem*>(c);
            if (!particles->isPlaying()) continue;
            item.kind = DrawKind::Particles;
            Rect marker{-kMarkerSize.x / 2, -kMarkerSize.y / 2, kMarkerSize.x, kMarkerSize.y};
            const Vector3 p = g.transform().position();
            Vector2 s = RectTransformUtility::WorldToScreenPoint(g, p);
            // The marker is laid out after the mapping to the screen, so it stays 24 by 24 pixels
            // whatever the object's scale or rotation. The corners follow the same order as in
            // Place. An effect at (100, 50) gets bounds from (88, 38).
            for (int i = 0; i < 4; ++i) {
                const float dx = (i == 2 || i == 3) ? marker.xMax() : marker.xMin();
                const float dy = (i == 1 || i == 2) ? marker.yMax() : marker.yMin();
                item.corners[i] = {s.x + dx, s.y + dy};
            }
            item.bounds = {s.x + marker.x, s.y + marker.y, marker.width, marker.height};
        } else {
            continue;
        }
        if (!CanvasShows(g)) continue;
        // An alpha of 0 does not remove the item; it stays in the list, fully transparent.
        item.color.a *= GroupAlpha(g);
        item.clipped = MaskClip(g, item.clip);
        item.key = DrawKeyOf(g);
        entries.push_back({std::move(item), sequence});
    }
    // The key comes from the object, so components of one object tie on it and fall back to their
    // sequence.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.item.key < b.item.key) return true;
        if (b.item.key < a.item.key) return false;
        return a.sequence < b.sequence;
    });
    list.items_.reserve(entries.size());
    for (auto& e : entries) list.items_.push_back(std::move(e.item));
    return list;
}

}  // namespace Engine
