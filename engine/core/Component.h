#pragma once
// Component lifecycle, as the engine drives it:
//   Awake, OnEnable  inside AddComponent, Instantiate or the scene load, before they return; in a scene,
//                    objects wake in document order, parents first.
//   Start            once, before the component's first Update (also when enabled later).
//   Update           every frame, active and enabled components, in creation order.
//   LateUpdate       after the frame's routines, tweens and trigger volumes.
//   OnDisable        when the component or its object stops being active and enabled, children first.
//   OnDestroy        at the end of the frame of the Destroy call, after OnDisable, children first.
// A pass skips what is destroyed during it at once and starts what is made during it from the next pass.
// A destroyed object stops updating, routines, tasks and bound subscriptions at once, but stays readable
// until the end-of-frame pass frees it; from then on its handles read empty.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/TypeName.h"
#include "engine/core/GameObject.h"

namespace Engine {

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    const std::string& name() const { return gameObject_->name; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }
    const ComponentType& type() const { return *type_; }

    // This component as a T (its class, a base class or an interface it implements), or nullptr: what
    // dynamic_cast gives, read from what the component's type answered the first time it was asked.
    template <class T>
    T* As();
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<T>();
    }

    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Components come from pools by size, so that the components an update pass walks lie side by side
    // instead of between their objects' other allocations. Over-aligned types and placement take the usual
    // forms.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, align);  // the unsized form: clang leaves sized deallocation off
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class SceneLoader;
    void SetType(const ComponentType* type);
    // As<Q> the first time a component of this type is asked: dynamic_cast, and its answer kept.
    template <class Q>
    Q* LearnAs();

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool released_ = false;  // OnDisable and OnDestroy have run; freed with its object or at once
    // Mirrors gameObject_->activeInHierarchy_, so that the update passes read only the component.
    bool objectActive_ = true;
    // type_->index, kept here in what was padding, so that a look-up reads one field of each component it
    // passes; kNoTypeIndex without a type record (or past the 16-bit range), which sends As to the slow path.
    std::uint16_t typeIndex_ = kNoTypeIndex;
    static constexpr std::uint16_t kNoTypeIndex = UINT16_MAX;
    // The component's places in the world's lists are held by the world, by handle slot: the base stays at
    // 56 bytes, so that an update pass finds a small component's header, flags and own fields in one line.
};

// ---- component types ----------------------------------------------------------------------------

void RegisterComponentType(const ComponentType* type);
const ComponentType* FindComponentType(std::string_view name);

namespace detail {
std::uint32_t NextComponentTypeIndex();

// The answers of Component::As<T> for one T, by component type index: where T's part of a component of
// that type lies (bytes from the component's start), kCastNone when it is no T, kCastUnknown until a
// component of that type is first asked. A component's type is its most-derived class (components are made
// only by their type's factory), so the answer holds for every component of the type.
inline constexpr std::int32_t kCastUnknown = INT32_MIN;
inline constexpr std::int32_t kCastNone = INT32_MIN + 1;
template <class T>
std::vector<std::int32_t>& CastTable() {
    static std::vector<std::int32_t> table;
    return table;
}
// Keeps the answer dynamic_cast gave (`cast`: its result for `c`, or null) and returns it as stored.
std::int32_t LearnCast(std::vector<std::int32_t>& table, std::uint32_t index, const Component* c, const void* cast);
// A component without a type record: said once per looked-up type, in debug builds.
void NoteUntypedLookup(const char* lookedUp);
}  // namespace detail

template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = TypeName<T>();
        t.index = detail::NextComponentTypeIndex();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        t.hasFields = HasFields<T>;
        t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        if constexpr (requires { T::kComponentKind; }) t.kind = T::kComponentKind;
        return t;
    }();
    return type;
}

// ---- templates ----------------------------------------------------------------------------------

inline void Component::SetType(const ComponentType* type) {
    type_ = type;
    typeIndex_ = type && type->index < kNoTypeIndex ? static_cast<std::uint16_t>(type->index) : kNoTypeIndex;
}

template <class T>
T* Component::As() {
    using Q = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Q, Component> || std::is_same_v<Q, Object>) {
        return this;
    } else {
        // Inline only the read of a learned answer, so that a search over an object's components stays a
        // loop of loads and compares.
        const auto& table = detail::CastTable<Q>();
        const std::uint32_t i = typeIndex_;
        if (i < table.size()) [[likely]] {
            const std::int32_t offset = table[i];
            if (offset == detail::kCastNone) return nullptr;
            if (offset != detail::kCastUnknown) [[likely]] {
                // A class below Component: the compiler knows where its part lies. An interface (a second
                // base) or a virtual base: at the offset the first answer found.
                if constexpr (requires(Component * c) { static_cast<Q*>(c); }) return static_cast<Q*>(this);
                else return reinterpret_cast<Q*>(reinterpret_cast<char*>(this) + offset);
            }
        }
        return LearnAs<Q>();
    }
}

template <class Q>
[[gnu::noinline]] Q* Component::LearnAs() {
    Q* cast = dynamic_cast<Q*>(this);
    if (!type_ || type_->index >= kNoTypeIndex) {  // nothing kept for it: asked each time
        if (!type_) detail::NoteUntypedLookup(typeid(Q).name());
        return cast;
    }
    detail::LearnCast(detail::CastTable<Q>(), type_->index, this, cast);
    return cast;
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(ComponentTypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = c->template As<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto walk = [&](auto& self, const GameObject& g) -> void {
        if (!includeInactive && !g.activeInHierarchy_) return;
        for (auto& c : g.components_)
            if (auto* t = c->template As<T>()) out.push_back(t);
        for (auto& ch : g.children_) self(self, *ch);
    };
    walk(walk, *this);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Transform* parent, bool worldPositionStays) {
    GameObject* copy = Instantiate(original.gameObject(), parent, worldPositionStays);
    return copy ? copy->GetComponent<T>() : nullptr;
}

}  // namespace Engine

// The searches of the loaded scenes, which need Component whole.
#include "engine/core/Find.h"
