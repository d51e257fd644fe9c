// The registry of component types by name, which scene and prefab assets name their components by.
#include <atomic>
#include <map>
#include <set>
#include <string>

#include "engine/base/Log.h"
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

namespace detail {

std::uint32_t NextComponentTypeIndex() {
    static std::atomic<std::uint32_t> next{0};
    return next++;
}

std::int32_t LearnCast(std::vector<std::int32_t>& table, std::uint32_t index, const Component* c, const void* cast) {
    if (index >= table.size()) table.resize(index + 1, kCastUnknown);
    const std::int32_t offset =
        cast ? static_cast<std::int32_t>(static_cast<const char*>(cast) - reinterpret_cast<const char*>(c)) : kCastNone;
    table[index] = offset;
    return offset;
}

void NoteUntypedLookup(const char* lookedUp) {
#ifndef NDEBUG
    static std::set<std::string> said;
    if (said.insert(lookedUp).second)
        Log(std::string("component look-up: a component without a type record, found by dynamic_cast (") + lookedUp +
            ")");
#else
    (void)lookedUp;
#endif
}

}  // namespace detail

}  // namespace Engine
