#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace Engine {

class Component;
class GameObject;
class Scene;

// Component kinds that engine passes reach through the world's own lists (World::ComponentsOfKind) instead
// of searching the scene. A class declares its kind as `static constexpr ComponentKind kComponentKind`;
// subclasses inherit it.
// The drawable kinds let the draw list and the UI raycast tell a graphic by one comparison, without
// dynamic_cast (which compares type names across libraries and cost most of a headless frame).
enum class ComponentKind : std::uint8_t {
    None = 0,
    LayoutGroup,
    ContentSizeFitter,
    EventSystem,
    Image,
    RawImage,
    Text,
    Skeleton,
    Particles,
    PointerArea,
    Camera,
    Count
};

// What the engine knows of a component type: how to make one and how to read and write its fields.
struct ComponentType {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
    // Set by ENGINE_COMPONENT (ComponentRegistrar.h), so that only the registering .cpp parses the JSON
    // binding; a type with fields that was never registered cannot be loaded or copied with its fields.
    void (*read)(Component&, const Json&, ReadContext&) = nullptr;
    Json (*write)(const Component&, WriteContext&) = nullptr;
    bool hasFields = false;
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    ComponentKind kind = ComponentKind::None;
};

template <class T>
const ComponentType& ComponentTypeOf();

class GameObject final : public Object {
    // What the destruction and activity passes read of each object, first: the flags, parent and scene in
    // the cache line of the object's header, the two lists in the next; the names and the placement follow.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool woken_ = false;     // the load or creation that made it has finished building
    bool released_ = false;  // OnDisable and OnDestroy have run; freed by the end-of-frame pass's sweep
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;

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

    // Objects come from the same pools by size as components, so that the objects of a scene lie side by
    // side and making or freeing one costs a free-list step.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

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
// A prefab document that is no asset (a bundle's object); `assetName` names it in errors.
GameObject* InstantiateDocument(const Json& document, const std::string& assetName, Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false);

}  // namespace Engine

// Component and the member templates above, which need it whole; the searches of the loaded scenes.
#include "engine/core/Component.h"
#include "engine/core/Find.h"
