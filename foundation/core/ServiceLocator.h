#pragma once
// Process-wide registry from a type to its one live instance: a long-lived table for the managers of the
// whole run and a level-scoped table for the controllers of the running level. The key is always the type
// the caller names, never the run-time type of the stored object.
#include <any>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/TypeName.h"
#include "engine/core/Object.h"

class ServiceLocator {
public:
    static ServiceLocator& Instance();

    template <class T>
    void Register(T* service) {
        Put(Service(), SlotOf<T>(), Entry::Of(service));
    }
    template <class T>
    void RegisterCache(T* service) {
        Put(ServiceCache(), SlotOf<T>(), Entry::Of(service));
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
        if (auto* e = Find(Service(), SlotOf<T>())) *e = Entry{};
    }
    // Removes T's entry from both tables, but only where it still holds `instance`: a service that a newer
    // instance has replaced keeps the newer entry when the old one is destroyed. The test is by identity
    // (address and object generation), so it also works from OnDestroy, when the instance no longer
    // resolves as alive.
    template <class T>
    void Remove(const T* instance) {
        const Entry e = Entry::Of(instance);
        RemoveIfHolds(Service(), SlotOf<T>(), e);
        RemoveIfHolds(ServiceCache(), SlotOf<T>(), e);
    }
    template <class T>
    bool Contains() const {
        return Find(Service(), SlotOf<T>()) != nullptr;
    }
    template <class T>
    bool ContainsCache() const {
        return Find(ServiceCache(), SlotOf<T>()) != nullptr;
    }
    bool Contains(std::type_index key) const;
    bool ContainsCache(std::type_index key) const;
    void ClearCache() { ServiceCache().clear(); }

private:
    // Scene objects are held weakly, so a destroyed service reads as empty rather than dangling.
    struct Entry {
        void* raw = nullptr;
        std::uint32_t slot = 0, gen = 0;
        bool weak = false;
        bool present = false;  // a table slot with no entry has this false
        template <class T>
        static Entry Of(const T* p) {
            Entry e;
            e.present = true;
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
    // By key slot: each type named as a key gets the next slot the first time it is named, so a look-up is
    // an index, not a hash of the type.
    using Table = std::vector<Entry>;

private:
    static Table& Service();
    static Table& ServiceCache();
    // The slot of `key`, taken when it is first named (the same for both tables).
    static std::size_t NewSlot(std::type_index key);
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NewSlot(typeid(T));
        return slot;
    }
    static Entry* Find(Table& t, std::size_t slot) { return slot < t.size() && t[slot].present ? &t[slot] : nullptr; }
    static void Put(Table& t, std::size_t slot, Entry e) {
        if (slot >= t.size()) t.resize(slot + 1);
        t[slot] = e;
    }
    static void RemoveIfHolds(Table& t, std::size_t slot, const Entry& e) {
        Entry* held = Find(t, slot);
        if (held && held->raw == e.raw && held->slot == e.slot && held->gen == e.gen) *held = Entry{};
    }
    template <class T>
    static T* Get(Table& t) {
        const Entry* e = Find(t, SlotOf<T>());
        if (!e) throw std::invalid_argument("Type '" + Engine::TypeName<T>() + "' has not been registered.");
        return static_cast<T*>(e->Get());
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
