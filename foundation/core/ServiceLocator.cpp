#include "foundation/core/ServiceLocator.h"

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
