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
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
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
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool released_ = false;  // OnDisable and OnDestroy have run; freed with its object or at once
    // Mirrors gameObject_->activeInHierarchy_, so that the update passes read only the component.
    bool objectActive_ = true;
    // The component's places in the world's lists are held by the world, by handle slot: the base stays at
    // 56 bytes, so that an update pass finds a small component's header, flags and own fields in one line.
};

// ---- component types ----------------------------------------------------------------------------

void RegisterComponentType(const ComponentType* type);
const ComponentType* FindComponentType(std::string_view name);

template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = TypeName<T>();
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

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(ComponentTypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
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
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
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
