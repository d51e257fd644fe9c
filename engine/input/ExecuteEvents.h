#pragma once
// Sends a pointer event to the components of an object that handle it, or to the nearest ancestor that does.
#include <exception>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace Engine::ExecuteEvents {

template <class H>
bool CanHandle(const GameObject& g) {
    if (g.IsDestroyed() || !g.activeInHierarchy()) return false;
    for (auto& c : g.components())
        if (c->enabled() && !c->IsDestroyed() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object itself or its nearest ancestor with an active, enabled handler of H.
template <class H>
GameObject* GetEventHandler(GameObject* g) {
    for (; g; g = g->parent())
        if (CanHandle<H>(*g)) return g;
    return nullptr;
}

// Calls f on every active, enabled handler of H on the object; true when there was one. A handler that
// throws is logged and the others still run; one destroyed by an earlier handler is skipped.
template <class H, class F>
bool Execute(GameObject* g, F&& f) {
    if (!g || !CanHandle<H>(*g)) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : g->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        any = true;
        try {
            f(*dynamic_cast<H*>(c));
        } catch (const std::exception& e) {
            LogException(std::string("pointer event on '") + c->name() + "': " + e.what());
        }
    }
    return any;
}

// Execute on the nearest object from g upwards that handles H; that object, or nullptr.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* g, F&& f) {
    GameObject* target = GetEventHandler<H>(g);
    if (target) Execute<H>(target, std::forward<F>(f));
    return target;
}

}  // namespace Engine::ExecuteEvents
