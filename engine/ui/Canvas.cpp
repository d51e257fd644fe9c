#include "engine/ui/Canvas.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"

namespace Engine {
namespace SortingLayer {
namespace {
// "Popup" holds popups, their dim and the input locks above every HUD; "Overlay" the effects that fly over
// them.
std::vector<std::string> Initial() { return {"Default", "UI", "Popup", "Overlay"}; }
std::vector<std::string>& List() {
    static std::vector<std::string> l = Initial();
    return l;
}
StaticReset reset{[] { List() = Initial(); }};
}  // namespace
int GetLayerValueFromName(const std::string& name) {
    auto& l = List();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    l.push_back(name);
    return static_cast<int>(l.size()) - 1;
}
const std::vector<std::string>& Layers() { return List(); }
}  // namespace SortingLayer

const Canvas& Canvas::SortingCanvas() const {
    if (overrideSorting) return *this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) return c->SortingCanvas();
    return *this;
}

bool DrawKey::operator<(const DrawKey& o) const {
    if (layer != o.layer) return layer < o.layer;
    if (order != o.order) return order < o.order;
    return hierarchy < o.hierarchy;
}

DrawKey DrawKeyOf(const GameObject& g) {
    DrawKey k;
    if (auto* c = g.GetComponentInParent<Canvas>()) {
        const Canvas& s = c->SortingCanvas();
        k.layer = SortingLayer::GetLayerValueFromName(s.sortingLayerName);
        k.order = s.sortingOrder;
    } else if (auto* skeleton = g.GetComponent<SkeletonAnimation>()) {
        // A world renderer on no canvas sorts by its own layer and order.
        k.layer = SortingLayer::GetLayerValueFromName(skeleton->sortingLayerName);
        k.order = skeleton->sortingOrder;
    }
    for (const GameObject* t = &g; t; t = t->parent())
        k.hierarchy.insert(k.hierarchy.begin(), t->transform().GetSiblingIndex());
    return k;
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::Canvas)
