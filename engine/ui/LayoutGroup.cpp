/*
 * Measures rows and columns of UI elements, resizes elements to fit what they hold and positions
 * the children. PreferredSize adds up child sizes, a fitter turns that sum into its element's
 * size, and a group then moves its children within that size without resizing them. Hence the
 * order that both rebuild paths keep: fitters run before groups, the deepest fitter first, so that
 * an outer one measures inner elements already fitted. A forced rebuild gathers components from
 * one subtree, while the end-of-frame pass takes them from the current world's lists into two
 * vectors reused from frame to frame.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

// Reads one axis, 0 for x and 1 for y, so that 1 - main is the axis across the row.
float Get(Vector2 v, int a) { return a == 0 ? v.x : v.y; }

FrameSystem layoutSystem{FramePhase::EndOfFrame, 0, &LayoutRebuilder::RebuildAll};

// Places a child so that its rectangle's lower-left corner is at `corner` in the parent's local space.
void PlaceAt(RectTransform& child, Vector2 corner) {
    Rect r = child.rect();
    // The local position is where the pivot sits, and r.x is the left edge relative to it: a child
    // 100 wide with pivot 0.5 has r.x = -50, so corner 10 gives position 60. z stays as it was.
    auto& lp = child.transform().localPosition;
    lp.x = corner.x - r.x;
    lp.y = corner.y - r.y;
}

int Depth(const GameObject& g) {
    int d = 0;
    for (const GameObject* p = g.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    // A child left out here takes neither room nor spacing when the group is measured and placed.
    for (auto& ch : gameObject().children())
        if (ch->activeSelf() && !ch->IsDestroyed())
            if (auto* rt = ch->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    int main = MainAxis();
    float along = 0, across = 0;
    auto kids = LayoutChildren();
    for (auto* k : kids) {
        Vector2 s = k->size();
        along += Get(s, main);
        across = std::max(across, Get(s, 1 - main));
    }
    // Gaps lie between children: three of 100 with spacing 10 need 320. The empty check matters
    // because size() - 1 is unsigned and would wrap round to a huge number.
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    if (main == 0) return {along + padding.horizontal(), across + padding.vertical()};
    return {across + padding.horizontal(), along + padding.vertical()};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    auto kids = LayoutChildren();
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    Rect r = self->rect();
    // The padded area.
    float left = r.xMin() + padding.left, right = r.xMax() - padding.right;
    float bottom = r.yMin() + padding.bottom, top = r.yMax() - padding.top;
    // The anchors run row by row, three to a row: MiddleRight is 5, so h = 5 % 3 = 2 and v = 5 / 3
    // = 1, giving hAlign 1 and vAlign 0.5.
    int h = static_cast<int>(childAlignment) % 3, v = static_cast<int>(childAlignment) / 3;
    float hAlign = h * 0.5f, vAlign = v * 0.5f;  // 0 left / top, 0.5 centre, 1 right / bottom

    Vector2 pref = PreferredSize();
    int main = MainAxis();
    if (main == 0) {
        float used = pref.x - padding.horizontal();
        // hAlign shares out the free width. When the children need more than there is, that width
        // is negative and a centred row spills equally over both sides.
        float x = left + (right - left - used) * hAlign;
        for (auto* k : kids) {
            Vector2 s = k->size();
            float y = top - s.y - (top - bottom - s.y) * vAlign;
            PlaceAt(*k, {x, y});
            x += s.x + spacing;
        }
    } else {
        float used = pref.y - padding.vertical();
        float y = top - (top - bottom - used) * vAlign;
        for (auto* k : kids) {
            Vector2 s = k->size();
            float x = left + (right - left - s.x) * hAlign;
            // PlaceAt expects the lower edge, so the child's height comes off before placing and
            // the spacing after it.
            y -= s.y;
            PlaceAt(*k, {x, y});
            y -= spacing;
        }
    }
}

void ContentSizeFitter::SetLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Without a group or a text the element's own size is the fallback, so fitting leaves it as it
    // is. Both axes are measured before either is set.
    Vector2 pref = rt->size();
    if (auto* group = GetComponent<LayoutGroup>()) pref = group->PreferredSize();
    else if (auto* text = GetComponent<Text>()) pref = {text->preferredWidth(), text->preferredHeight()};
    // Children keep their sizes here, so the smallest size is the preferred one.
    auto fit = [&](FitMode mode, RectTransform::Axis axis, float preferred) {
        if (mode != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(axis, preferred);
    };
    fit(horizontalFit, RectTransform::Axis::Horizontal, pref.x);
    fit(verticalFit, RectTransform::Axis::Vertical, pref.y);
}

namespace LayoutRebuilder {
namespace {
void Rebuild(std::vector<ContentSizeFitter*> fitters, std::vector<LayoutGroup*> groups) {
    std::stable_sort(fitters.begin(), fitters.end(),
                     [](auto* a, auto* b) { return Depth(a->gameObject()) > Depth(b->gameObject()); });
    std::stable_sort(groups.begin(), groups.end(),
                     [](auto* a, auto* b) { return Depth(a->gameObject()) < Depth(b->gameObject()); });
    for (auto* f : fitters) f->SetLayout();
    for (auto* g : groups) g->SetLayout();
}
}  // namespace

void ForceRebuildLayoutImmediate(RectTransform& root) {
    auto fitters = root.gameObject().GetComponentsInChildren<ContentSizeFitter>();
    auto groups = root.gameObject().GetComponentsInChildren<LayoutGroup>();
    std::erase_if(fitters, [](auto* c) { return !c->isActiveAndEnabled(); });
    std::erase_if(groups, [](auto* c) { return !c->isActiveAndEnabled(); });
    Rebuild(std::move(fitters), std::move(groups));
}

namespace {
// A layout to apply: by depth, then in creation order (the order of the world's kind lists).
struct Pending {
    int depth;
    // Breaks ties, since std::sort may reorder equal elements.
    std::size_t order;
    Component* c;
};
// Kept between frames, so that a steady frame allocates nothing.
std::vector<Pending>& Fitters() {
    static std::vector<Pending> v;
    return v;
}
std::vector<Pending>& Groups() {
    static std::vector<Pending> v;
    return v;
}
void Collect(const std::vector<Component*>& list, std::vector<Pending>& out) {
    // Clearing keeps the vector's capacity for the next frame.
    out.clear();
    for (Component* c : list)
        if (c && !c->IsDestroyed() && c->isActiveAndEnabled()) out.push_back({Depth(c->gameObject()), out.size(), c});
}
}  // namespace

void RebuildAll() {
    auto& world = World::Current();
    auto& fitters = Fitters();
    auto& groups = Groups();
    Collect(world.ComponentsOfKind(ComponentKind::ContentSizeFitter), fitters);
    Collect(world.ComponentsOfKind(ComponentKind::LayoutGroup), groups);
    if (fitters.empty() && groups.empty()) return;
    // Size fitters innermost first, layout groups outermost first; ties keep creation order.
    std::sort(fitters.begin(), fitters.end(), [](const Pending& a, const Pending& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    std::sort(groups.begin(), groups.end(), [](const Pending& a, const Pending& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (auto& f : fitters) static_cast<ContentSizeFitter*>(f.c)->SetLayout();
    for (auto& g : groups) static_cast<LayoutGroup*>(g.c)->SetLayout();
}
}  // namespace LayoutRebuilder

}  // namespace Engine

ENGINE_COMPONENT(Engine::HorizontalLayoutGroup)
ENGINE_COMPONENT(Engine::VerticalLayoutGroup)
ENGINE_COMPONENT(Engine::ContentSizeFitter)
