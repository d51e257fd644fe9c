/*
 * Searches the current world: components by filtering its list with a predicate, objects by path
 * or by a depth-first walk for the name.
 */
#include "engine/core/Find.h"

#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

std::vector<Component*> FindComponentsByPredicate(bool (*match)(Component*), bool includeInactive) {
    std::vector<Component*> out;
    for (Component* c : World::Current().AllComponents(includeInactive))
        if (match(c)) out.push_back(c);
    return out;
}

GameObject* FindGameObject(std::string_view nameOrPath) {
    for (auto& s : World::Current().Scenes()) {
        if (!s->isLoaded()) continue;
        // A slash makes it a path: for "Kitchen/Fryer", a miss or an inactive hit moves on to the
        // next scene.
        if (nameOrPath.find('/') != std::string_view::npos) {
            if (GameObject* g = s->FindByPath(nameOrPath); g && g->activeInHierarchy() && !g->IsDestroyed()) return g;
            continue;
        }
        GameObject* found = nullptr;
        std::function<void(GameObject&)> walk = [&](GameObject& g) {
            // An inactive object hides its whole subtree; once found is set, the remaining calls
            // return at once.
            if (found || !g.activeInHierarchy() || g.IsDestroyed()) return;
            if (g.name == nameOrPath) {
                found = &g;
                return;
            }
            for (auto& c : g.children()) walk(*c);
        };
        for (GameObject* r : s->GetRootGameObjects()) walk(*r);
        if (found) return found;
    }
    return nullptr;
}
}  // namespace Engine
