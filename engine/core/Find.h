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
    auto v = FindComponentsByPredicate([](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, includeInactive);
    return v.empty() ? nullptr : dynamic_cast<T*>(v.front());
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto* c :
         FindComponentsByPredicate([](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, includeInactive))
        out.push_back(dynamic_cast<T*>(c));
    return out;
}
// The first active object of that name (or at that path from a scene root) in the loaded scenes.
GameObject* FindGameObject(std::string_view nameOrPath);

}  // namespace Engine
