#pragma once
// Process-wide registry from a type to its one live instance: a long-lived table for the managers of the
// whole run and a level-scoped table for the controllers of the running level. The key is always the type
// the caller names, never the run-time type of the stored object.
#include <any>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/base/TypeName.h"
#include "engine/core/Object.h"

class ServiceLocator {
public:
    static ServiceLocator& Instance();

    template <class T>
    void Register(T* service) {
        Put(Service(), typeid(T), Entry::Of(service));
    }
    template <class T>
    void RegisterCache(T* service) {
        Put(ServiceCache(), typeid(T), Entry::Of(service));
    }

    // Throws std::invalid_argument "Type 'T' has not been registered." when there is no entry;
    // an entry holding an empty (or destroyed) reference gives nullptr.
    template <class T>
    T* Resolve() {
        return Get<T>(Service());
    }
    template <class T>
    T* ResolveCache() {
        return Get<T>(ServiceCache());
    }

    template <class T>
    void Remove() {
        Service().erase(typeid(T));
    }
    // Removes T's entry from both tables, but only where it still holds `instance`: a service that a newer
    // instance has replaced keeps the newer entry when the old one is destroyed. The test is by identity
    // (address and object generation), so it also works from OnDestroy, when the instance no longer
    // resolves as alive.
    template <class T>
    void Remove(const T* instance) {
        const Entry e = Entry::Of(instance);
        RemoveIfHolds(Service(), typeid(T), e);
        RemoveIfHolds(ServiceCache(), typeid(T), e);
    }
    template <class T>
    bool Contains() const {
        return Contains(typeid(T));
    }
    template <class T>
    bool ContainsCache() const {
        return ContainsCache(typeid(T));
    }
    bool Contains(std::type_index key) const { return Service().count(key) != 0; }
    bool ContainsCache(std::type_index key) const { return ServiceCache().count(key) != 0; }
    void ClearCache() { ServiceCache().clear(); }

private:
    // Scene objects are held weakly, so a destroyed service reads as empty rather than dangling.
    struct Entry {
        void* raw = nullptr;
        std::uint32_t slot = 0, gen = 0;
        bool weak = false;
        template <class T>
        static Entry Of(const T* p) {
            Entry e;
            e.raw = const_cast<T*>(p);
            if constexpr (std::is_base_of_v<Engine::Object, T>) {
                if (p) {
                    e.weak = true;
                    e.slot = p->Slot();
                    e.gen = p->Generation();
                }
            }
            return e;
        }
        void* Get() const {
            if (!raw) return nullptr;
            if (weak && !Engine::detail::SlotAlive(slot, gen)) return nullptr;
            return raw;
        }
    };

public:
    using Table = std::unordered_map<std::type_index, Entry>;

private:
    static Table& Service();
    static Table& ServiceCache();
    static void Put(Table& t, std::type_index key, Entry e) { t[key] = e; }
    static void RemoveIfHolds(Table& t, std::type_index key, const Entry& e) {
        auto it = t.find(key);
        if (it != t.end() && it->second.raw == e.raw && it->second.slot == e.slot && it->second.gen == e.gen)
            t.erase(it);
    }
    template <class T>
    static T* Get(Table& t) {
        auto it = t.find(typeid(T));
        if (it == t.end()) throw std::invalid_argument("Type '" + Engine::TypeName<T>() + "' has not been registered.");
        return static_cast<T*>(it->second.Get());
    }
};

// Finding a service without an exception: null when the registry has no entry (outside a level, or in a test
// that leaves a service out), as well as when the service is gone. FindService reads the long-lived table,
// FindCache the level-scoped one.
template <class T>
T* FindService() {
    auto& registry = ServiceLocator::Instance();
    return registry.Contains<T>() ? registry.Resolve<T>() : nullptr;
}
template <class T>
T* FindCache() {
    auto& registry = ServiceLocator::Instance();
    return registry.ContainsCache<T>() ? registry.ResolveCache<T>() : nullptr;
}
