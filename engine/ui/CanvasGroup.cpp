/*
 * Decides whether an object accepts interaction or raycasts by walking from it up through its
 * parents. One enabled group that refuses is enough to deny; with no group the answer is yes.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/core/ComponentRegistrar.h"

namespace Engine {
namespace {
template <class F>
bool AllGroups(const GameObject& g, F&& allows) {
    for (const GameObject* o = &g; o; o = o->parent()) {
        bool stop = false;
        for (auto& c : o->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->enabled()) continue;
            if (!allows(*group)) return false;
            // Stopping waits until this object's remaining groups are checked, so any of them can
            // still refuse.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& g) {
    return AllGroups(g, [](const CanvasGroup& c) { return c.interactable; });
}
bool CanvasGroup::AllowsRaycasts(const GameObject& g) {
    return AllGroups(g, [](const CanvasGroup& c) { return c.blocksRaycasts; });
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::CanvasGroup)
