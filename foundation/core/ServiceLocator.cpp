#include "foundation/core/ServiceLocator.h"

#include <unordered_map>

#include "engine/base/StaticReset.h"

namespace {
ServiceLocator::Table* g_service = nullptr;
ServiceLocator::Table* g_cache = nullptr;
// Both tables belong to the class; each test world starts with neither.
Engine::StaticReset reset{[] {
    if (g_service) g_service->clear();
    if (g_cache) g_cache->clear();
}};
}  // namespace

namespace {
// Slots by type, for the look-ups that name a type by value; filled as types are first named.
std::unordered_map<std::type_index, std::size_t>& Slots() {
    static std::unordered_map<std::type_index, std::size_t> slots;
    return slots;
}
}  // namespace

std::size_t ServiceLocator::NewSlot(std::type_index key) {
    return Slots().try_emplace(key, Slots().size()).first->second;
}

bool ServiceLocator::Contains(std::type_index key) const {
    auto it = Slots().find(key);
    return it != Slots().end() && Find(Service(), it->second);
}

bool ServiceLocator::ContainsCache(std::type_index key) const {
    auto it = Slots().find(key);
    return it != Slots().end() && Find(ServiceCache(), it->second);
}

ServiceLocator& ServiceLocator::Instance() {
    static ServiceLocator instance;
    return instance;
}

ServiceLocator::Table& ServiceLocator::Service() {
    static Table t;
    g_service = &t;
    return t;
}

ServiceLocator::Table& ServiceLocator::ServiceCache() {
    static Table t;
    g_cache = &t;
    return t;
}
