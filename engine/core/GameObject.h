#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace Engine {

class Component;
class GameObject;
class Scene;

// The placement half of a game object (2D: rotation about z only).
class Transform {
public:
    Vector3 localPosition;
    Vector3 localEulerAngles;  // degrees; z is the 2D rotation
    Vector3 localScale{1, 1, 1};

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    std::size_t childCount() const;
    Transform* GetChild(std::size_t index) const;
    Transform* Find(std::string_view path) const;  // "A/B" below this transform
    Transform* root() const;

    // Moves this object under `parent` (nullptr: to the root of its scene). Its activity follows the new
    // parent exactly as SetActive would change it: what becomes active wakes (Awake once, OnEnable, Start
    // queued), what becomes inactive gets OnDisable and its deactivation hooks (its routines stop).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    float worldRotationZ() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

// What the engine knows of a component type: how to make one and how to read and write its fields.
struct ComponentType {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
    void (*read)(Component&, const Json&, ReadContext&) = nullptr;
    Json (*write)(const Component&, WriteContext&) = nullptr;
    bool hasUpdate = true;
    bool hasLateUpdate = true;
};

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    // A new object at the root of the active scene, or under `parent` at local (0,0,0).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const ComponentType& type);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "A/B" from this object's children downwards.
    GameObject* FindChild(std::string_view path) const;
    // The path from the scene root ("Kitchen/Fryer/Tray1").
    std::string Path() const;

private:
    friend class Transform;
    friend class World;
    friend class Component;
    friend class Scene;
    friend class SceneLoader;
    friend void DontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string n);
    void AttachComponent(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
    // The callbacks of objects whose activity in the hierarchy changed (parents first).
    static void RunActivityCallbacks(const std::vector<GameObject*>& changed);
    void MoveTo(GameObject* newParent, Scene* newScene, int index);

    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool woken_ = false;  // the load or creation that made it has finished building
};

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
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }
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
    std::size_t trackIndex_ = 0;  // place in the world's creation-order list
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
        if constexpr (HasFields<T>) {
            t.read = [](Component& c, const Json& j, ReadContext& ctx) { ReadRecord(j, static_cast<T&>(c), ctx); };
            t.write = [](const Component& c, WriteContext& ctx) { return WriteRecord(static_cast<const T&>(c), ctx); };
        }
        t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        return t;
    }();
    return type;
}

template <class T>
struct ComponentRegistrar {
    ComponentRegistrar() { RegisterComponentType(&ComponentTypeOf<T>()); }
};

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

// ---- references in assets -----------------------------------------------------------------------

// A reference field reads an object path ("Kitchen/Fryer") and takes the named component there.
template <class T>
struct JsonCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, ReadContext& c) {
        if (j.is_null()) { v = nullptr; return; }
        auto assign = [&v, &c, where = c.Where(), asset = c.asset](GameObject* g) {
            if (!g) throw FieldError(asset + ": field '" + where + "': broken reference");
            if constexpr (std::is_same_v<T, GameObject>) {
                v = g;
            } else {
                T* comp = g->GetComponent<T>();
                if (!comp)
                    throw FieldError(asset + ": field '" + where + "': object '" + g->name + "' has no " +
                                     TypeName<T>());
                if constexpr (std::is_base_of_v<Object, T>) v = comp;
                else v = Ref<T>::FromOwner(comp, dynamic_cast<const Object*>(comp));
            }
        };
        if (j.is_object() && j.contains("$handle") && c.resolveHandle) {
            assign(c.resolveHandle(j));
            return;
        }
        if (!j.is_string()) c.Fail(std::string("expected an object path, got ") + JsonKindName(j));
        if (!c.deferRef) c.Fail("references can only be read inside a scene or prefab");
        c.deferRef(j.get<std::string>(), assign);
    }
    static Json Write(const Ref<T>& v, WriteContext& c) {
        T* p = v.Get();
        if (!p || !c.writeRef) return Json(nullptr);
        const GameObject* g = nullptr;
        if constexpr (std::is_same_v<T, GameObject>) g = p;
        else g = &dynamic_cast<const Component*>(p)->gameObject();
        return c.writeRef(g);
    }
};

// A template to instantiate, named by its asset key ("prefabs/Patty"); checked when the asset loads.
struct Prefab {
    std::string key;
    bool empty() const { return key.empty(); }
    bool operator==(const Prefab&) const = default;
};
template <>
struct JsonCodec<Prefab> {
    static void Read(const Json& j, Prefab& v, ReadContext& c);
    static Json Write(const Prefab& v, WriteContext& c);
};

// ---- free functions -----------------------------------------------------------------------------

// Stops the object at once (updates, routines, tasks, bound subscriptions); it stays readable until
// the end of the frame, when OnDisable and OnDestroy run and it is freed.
void Destroy(GameObject* obj);
void Destroy(Component* comp);
void Destroy(GameObject* obj, float delaySeconds);
void DontDestroyOnLoad(GameObject* obj);

// Copies a prefab asset or a live object; the copy has woken before this returns.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
    GameObject* copy = Instantiate(original.gameObject(), parent, worldPositionStays);
    return copy ? copy->GetComponent<T>() : nullptr;
}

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
    for (auto* c : FindComponentsByPredicate([](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, includeInactive))
        out.push_back(dynamic_cast<T*>(c));
    return out;
}
GameObject* FindGameObject(std::string_view nameOrPath);

}  // namespace Engine

#define ENGINE_PP_CAT_(a, b) a##b
#define ENGINE_PP_CAT(a, b) ENGINE_PP_CAT_(a, b)
// Registers a component type by its simple name for scene and prefab assets (in one .cpp).
#define ENGINE_COMPONENT(Type) \
    static const ::Engine::ComponentRegistrar<Type> ENGINE_PP_CAT(engine_component_registrar_, __COUNTER__){};
