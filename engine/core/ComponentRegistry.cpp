// The registry of component types by name, which scene and prefab assets name their components by.
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Engine {

namespace {
std::map<std::string, const ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, const ComponentType*, std::less<>> r;
    return r;
}
}  // namespace

void RegisterComponentType(const ComponentType* type) { Registry()[type->name] = type; }
const ComponentType* FindComponentType(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

}  // namespace Engine
