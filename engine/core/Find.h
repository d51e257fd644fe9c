#pragma once
// Searches of the loaded scenes: components by type and objects by name or path.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

// Active objects of a type in the loaded scenes, in creation order.
std::vector<Component*> FindComponentsByPredicate(bool (*match)(Component*), bool includeInactive);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto v = FindComponentsByPredicate([](Component* c) { return c->As<T>() != nullptr; }, includeInactive);
    return v.empty() ? nullptr : v.front()->template As<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto* c : FindComponentsByPredicate([](Component* c) { return c->As<T>() != nullptr; }, includeInactive))
        out.push_back(c->template As<T>());
    return out;
}
// The first active object of that name (or at that path from a scene root) in the loaded scenes.
GameObject* FindGameObject(std::string_view nameOrPath);

}  // namespace Engine
