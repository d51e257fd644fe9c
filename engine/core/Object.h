#pragma once
// Scene objects and weak handles. Scenes own their objects; everything else holds an Engine::Ref, an
// index and a generation into the world's table, which reads empty once the object has been freed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class DeadReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

enum class LifeEvent { Destroyed, Deactivated };

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run, never reused.
    std::uint32_t GetInstanceID() const { return id_; }
    // Destroy was called; the object stays readable until the end of the frame.
    bool IsDestroyed() const { return destroyed_; }
    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return gen_; }

    using HookId = std::uint64_t;
    // Destroyed hooks run once, at the moment Destroy is called. Deactivated hooks (game objects only) run
    // each time the object leaves the active hierarchy. A hook may remove itself or others while running.
    HookId AddLifeHook(LifeEvent ev, std::function<void()> fn);
    void RemoveLifeHook(HookId id);
    std::size_t LifeHookCount() const { return hooks_ ? hooks_->size() : 0; }

protected:
    Object();
    void RunLifeHooks(LifeEvent ev);

private:
    friend class World;
    friend class GameObject;
    friend class Component;
    struct Hook {
        HookId id;
        LifeEvent ev;
        std::function<void()> fn;
    };
    // Packed into 32 bytes with the table pointer, so that a component's own fields start close to its
    // header and a pass that reads both reads one cache line.
    std::uint32_t slot_ = 0, gen_ = 0, id_ = 0;
    bool destroyed_ = false;
    std::uint16_t hookDepth_ = 0;  // hooks running: removals only blank their entry
    std::unique_ptr<std::vector<Hook>> hooks_;
};

namespace detail {
// One entry of the current world's handle table.
struct HandleSlot {
    Object* obj = nullptr;
    std::uint32_t gen = 1;
};
// The current world's handle table, kept up to date by the world (empty without one), so that a handle
// check is a bounds test and a compare, inline.
inline const HandleSlot* g_handleSlots = nullptr;
inline std::size_t g_handleSlotCount = 0;
inline bool SlotAlive(std::uint32_t slot, std::uint32_t gen) {
    return slot < g_handleSlotCount && g_handleSlots[slot].gen == gen && g_handleSlots[slot].obj;
}
[[noreturn]] void ThrowDead(const char* what);
}  // namespace detail

// Weak handle. `if (ref)` is the destroyed-object test; `->` on an empty handle throws DeadReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : ptr_(o.GetUnchecked()), slot_(o.SlotIndex()), gen_(o.SlotGeneration()) {}

    // A handle to an interface implemented by a scene object: alive as long as the owner is.
    static Ref FromOwner(T* p, const Object* owner) {
        Ref r;
        if (p && owner) {
            r.ptr_ = p;
            r.slot_ = owner->Slot();
            r.gen_ = owner->Generation();
        }
        return r;
    }

    T* Get() const { return (ptr_ && detail::SlotAlive(slot_, gen_)) ? ptr_ : nullptr; }
    T* operator->() const { return &Value(); }
    T& operator*() const { return Value(); }
    T& Value() const {
        T* p = Get();
        if (!p) detail::ThrowDead("use of an empty object handle");
        return *p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Alive and not yet destroyed: what a caller that must not touch a dying object tests.
    bool IsLive() const {
        T* p = Get();
        if (!p) return false;
        if constexpr (std::is_base_of_v<Object, T>) return !static_cast<const Object*>(p)->IsDestroyed();
        else return true;
    }
    void Reset(T* p = nullptr) {
        ptr_ = p;
        if constexpr (std::is_base_of_v<Object, T>) {
            if (p) {
                slot_ = p->Slot();
                gen_ = p->Generation();
            }
        } else {
            if (p) {
                const Object* o = nullptr;
                if constexpr (std::is_polymorphic_v<T>) o = dynamic_cast<const Object*>(p);
                if (!o) detail::ThrowDead("Ref of a non-object without an owner (use Ref::FromOwner)");
                slot_ = o->Slot();
                gen_ = o->Generation();
            }
        }
        if (!p) {
            slot_ = 0;
            gen_ = 0;
        }
    }
    template <class U>
    Ref<U> As() const {
        T* p = Get();
        U* u = p ? dynamic_cast<U*>(p) : nullptr;
        Ref<U> r;
        if (u) r = Ref<U>::FromOwnerSlot(u, slot_, gen_);
        return r;
    }
    static Ref FromOwnerSlot(T* p, std::uint32_t slot, std::uint32_t gen) {
        Ref r;
        r.ptr_ = p;
        r.slot_ = slot;
        r.gen_ = gen;
        return r;
    }

    T* GetUnchecked() const { return ptr_; }
    std::uint32_t SlotIndex() const { return slot_; }
    std::uint32_t SlotGeneration() const { return gen_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0, gen_ = 0;
};

// A list of weak members; dead entries are skipped and dropped.
template <class T>
class WeakList {
public:
    void Add(Ref<T> r) {
        if (r) items_.push_back(r);
    }
    void Add(T* p) { Add(Ref<T>(p)); }
    bool Remove(const T* p) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->GetUnchecked() == p) {
                items_.erase(it);
                return true;
            }
        return false;
    }
    bool Contains(const T* p) const {
        for (auto& r : items_)
            if (r.Get() == p) return true;
        return false;
    }
    void Clear() { items_.clear(); }
    // Live members at this moment, in insertion order; the list itself may change while they are used.
    std::vector<T*> Alive() {
        Compact();
        std::vector<T*> out;
        out.reserve(items_.size());
        for (auto& r : items_) out.push_back(r.Get());
        return out;
    }
    template <class F>
    void ForEach(F&& f) {
        for (T* p : Alive())
            if (p) f(*p);
    }
    std::size_t Count() {
        Compact();
        return items_.size();
    }
    void Compact() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }
    const std::vector<Ref<T>>& Raw() const { return items_; }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace Engine
