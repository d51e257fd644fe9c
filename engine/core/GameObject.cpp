#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

// ---- Transform ----------------------------------------------------------------------------------

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }
std::size_t Transform::childCount() const { return owner_->children_.size(); }
Transform* Transform::GetChild(std::size_t index) const {
    if (index >= owner_->children_.size())
        throw std::out_of_range("Transform child index " + std::to_string(index) + " out of range");
    return &owner_->children_[index]->transform_;
}
Transform* Transform::Find(std::string_view path) const {
    GameObject* g = owner_->FindChild(path);
    return g ? &g->transform_ : nullptr;
}
Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

namespace {
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = Rotate(Vector3::Scale(local, localScale), localEulerAngles.z) + localPosition;
    return parent() ? parent()->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent() ? parent()->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localEulerAngles.z);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

Vector3 Transform::position() const { return parent() ? parent()->TransformPoint(localPosition) : localPosition; }
void Transform::SetPosition(Vector3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale);
    return s;
}
float Transform::worldRotationZ() const {
    float r = localEulerAngles.z;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localEulerAngles.z;
    return r;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? newParent->owner_ : nullptr;
    if (np == owner_->parent_) return;
    if (newParent && newParent->IsChildOf(this)) throw std::invalid_argument("SetParent would make a cycle");
    Vector3 world = position();
    Vector3 scale = lossyScale();
    float rot = worldRotationZ();
    Scene* scene = np ? np->scene_ : &World::Current().ActiveScene();
    if (!np && owner_->scene_) scene = owner_->scene_;
    owner_->MoveTo(np, scene, -1);
    if (worldPositionStays) {
        SetPosition(world);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
        localEulerAngles.z = rot - (newParent ? newParent->worldRotationZ() : 0);
    }
    std::vector<GameObject*> changed;
    owner_->UpdateActiveInHierarchy(np ? np->activeInHierarchy_ : true, changed);
    GameObject::RunActivityCallbacks(changed);
}

int Transform::GetSiblingIndex() const {
    auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    int n = static_cast<int>(list.size());
    index = std::clamp(index, 0, n - 1);
    auto item = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(item));
}

void Transform::SetAsLastSibling() {
    auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// ---- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) { transform_.owner_ = this; }

GameObject::~GameObject() {
    // Children and components go first; their slots are freed in their destructors.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* g = owned.get();
    if (parent) {
        g->scene_ = parent->scene_;
        g->parent_ = parent;
        g->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& s = World::Current().ActiveScene();
        g->scene_ = &s;
        s.roots_.push_back(std::move(owned));
    }
    g->woken_ = true;
    return g;
}

void GameObject::MoveTo(GameObject* newParent, Scene* newScene, int index) {
    if (released_) World::Current().releasedMoved_ = true;  // its sweep entry's parent and scene are stale
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    auto& to = newParent ? newParent->children_ : newScene->roots_;
    if (index < 0 || index > static_cast<int>(to.size())) index = static_cast<int>(to.size());
    to.insert(to.begin() + index, std::move(self));
    parent_ = newParent;
    std::function<void(GameObject&)> setScene = [&](GameObject& g) {
        g.scene_ = newParent ? newParent->scene_ : newScene;
        for (auto& c : g.children_) setScene(*c);
    };
    setScene(*this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        for (auto& c : components_) c->objectActive_ = now;
        changed.push_back(this);
    }
    for (auto& c : children_) c->UpdateActiveInHierarchy(now, changed);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    std::vector<GameObject*> changed;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, changed);
    RunActivityCallbacks(changed);
}

void GameObject::RunActivityCallbacks(const std::vector<GameObject*>& changed) {
    if (changed.empty()) return;
    // Callbacks may add components, change activity again or destroy objects: each object is taken by a
    // handle and checked against its state when its turn comes, and its components by index.
    std::vector<Ref<GameObject>> list(changed.begin(), changed.end());
    auto& world = World::Current();
    for (auto& ref : list) {
        GameObject* g = ref.Get();
        if (!g || g->IsDestroyed() || !g->woken_) continue;  // an object still being built wakes with its load
        if (g->activeInHierarchy_) {
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->IsDestroyed() || !g->activeInHierarchy_) continue;
                if (!c->awoken_) {
                    c->awoken_ = true;
                    SafeCall("Awake", *c, &Component::Awake);
                }
                if (c->enabled_ && !c->enableCalled_ && !c->IsDestroyed() && g->activeInHierarchy_) {
                    c->enableCalled_ = true;
                    SafeCall("OnEnable", *c, &Component::OnEnable);
                    if (!c->started_) world.QueueStart(*c);
                }
            }
        } else {
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->enableCalled_ && !g->activeInHierarchy_) {
                    c->enableCalled_ = false;
                    SafeCall("OnDisable", *c, &Component::OnDisable);
                }
            }
            if (!g->activeInHierarchy_) g->RunLifeHooks(LifeEvent::Deactivated);
        }
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    c->objectActive_ = activeInHierarchy_;
    components_.push_back(std::move(c));
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) throw std::invalid_argument("component type " + type.name + " cannot be created");
    auto owned = type.create();
    Component* c = owned.get();
    c->type_ = &type;
    AttachComponent(std::move(owned));
    World::Current().Track(*c);
    if (woken_ && activeInHierarchy_ && !IsDestroyed()) {
        c->awoken_ = true;
        SafeCall("Awake", *c, &Component::Awake);
        if (c->enabled_ && activeInHierarchy_ && !c->IsDestroyed()) {
            c->enableCalled_ = true;
            SafeCall("OnEnable", *c, &Component::OnEnable);
        }
        World::Current().QueueStart(*c);
    }
    return c;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty() || seg == ".") continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == seg) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

// ---- Component ----------------------------------------------------------------------------------

Component::~Component() {
    if (World::HasCurrent()) World::Current().Untrack(*this);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_->woken_ || !gameObject_->activeInHierarchy_ || !awoken_ || IsDestroyed()) return;
    if (value && !enableCalled_) {
        enableCalled_ = true;
        SafeCall("OnEnable", *this, &Component::OnEnable);
        if (!started_) World::Current().QueueStart(*this);
    } else if (!value && enableCalled_) {
        enableCalled_ = false;
        SafeCall("OnDisable", *this, &Component::OnDisable);
    }
}

// ---- component registry -------------------------------------------------------------------------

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

// ---- Prefab field -------------------------------------------------------------------------------

void JsonCodec<Prefab>::Read(const Json& j, Prefab& v, ReadContext& c) {
    if (j.is_null()) {
        v.key.clear();
        return;
    }
    if (!j.is_string()) c.Fail(std::string("expected a prefab key, got ") + JsonKindName(j));
    v.key = j.get<std::string>();
    if (!v.key.empty() && !Assets::Exists(v.key)) c.Fail("missing prefab '" + v.key + "'");
}
Json JsonCodec<Prefab>::Write(const Prefab& v, WriteContext&) { return v.key.empty() ? Json(nullptr) : Json(v.key); }

// ---- finding ------------------------------------------------------------------------------------

std::vector<Component*> FindComponentsByPredicate(bool (*match)(Component*), bool includeInactive) {
    std::vector<Component*> out;
    for (Component* c : World::Current().AllComponents(includeInactive))
        if (match(c)) out.push_back(c);
    return out;
}

GameObject* FindGameObject(std::string_view nameOrPath) {
    for (auto& s : World::Current().Scenes()) {
        if (!s->isLoaded()) continue;
        if (nameOrPath.find('/') != std::string_view::npos) {
            if (GameObject* g = s->FindByPath(nameOrPath); g && g->activeInHierarchy() && !g->IsDestroyed()) return g;
            continue;
        }
        GameObject* found = nullptr;
        std::function<void(GameObject&)> walk = [&](GameObject& g) {
            if (found || !g.activeInHierarchy() || g.IsDestroyed()) return;
            if (g.name == nameOrPath) {
                found = &g;
                return;
            }
            for (auto& c : g.children()) walk(*c);
        };
        for (GameObject* r : s->GetRootGameObjects()) walk(*r);
        if (found) return found;
    }
    return nullptr;
}

}  // namespace Engine
