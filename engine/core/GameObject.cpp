/*
 * Builds and reshapes the object tree, and runs component callbacks as objects turn active or
 * inactive. The owning pointer of an object sits in its parent's children_ or, for a root, in its
 * scene's roots_, so creating and moving objects both work on those lists. SetActive first settles
 * the flags of the whole subtree and then runs callbacks from the collected list, so that a
 * callback never sees a half-updated tree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(std::string n) : name(std::move(n)) { transform_.owner_ = this; }

GameObject::~GameObject() {
    // Children and components go first; their slots are freed in their destructors.
    children_.clear();
    // Left to member destruction, name and transform_ would be gone before the components, being
    // declared after them.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* g = owned.get();
    if (parent) {
        g->scene_ = parent->scene_;
        g->parent_ = parent;
        // A child made under an inactive parent starts inactive, so components added to it wait
        // for activation to get Awake.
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
    // Ownership is taken out before the erase, which would otherwise free the object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    auto& to = newParent ? newParent->children_ : newScene->roots_;
    // The size is taken after the removal: moving within three siblings, index 2 means last, and
    // -1 or 7 also append.
    if (index < 0 || index > static_cast<int>(to.size())) index = static_cast<int>(to.size());
    to.insert(to.begin() + index, std::move(self));
    parent_ = newParent;
    std::function<void(GameObject&)> setScene = [&](GameObject& g) {
        g.scene_ = newParent ? newParent->scene_ : newScene;
        for (auto& c : g.children_) setScene(*c);
    };
    // Each object keeps its own scene_, so the whole subtree is rewritten.
    setScene(*this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && activeSelf_;
    // An object switched off itself stays inactive when its parent turns active, so it is not
    // listed and gets no callbacks.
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
                    // Set before the call, so that a nested activation from inside Awake cannot
                    // run it again.
                    c->awoken_ = true;
                    SafeCall("Awake", *c, &Component::Awake);
                }
                // Awake may have disabled, deactivated or destroyed the component, or already
                // caused its OnEnable, so everything is checked afresh.
                if (c->enabled_ && !c->enableCalled_ && !c->IsDestroyed() && g->activeInHierarchy_) {
                    c->enableCalled_ = true;
                    SafeCall("OnEnable", *c, &Component::OnEnable);
                    if (!c->started_) world.QueueStart(*c);
                }
            }
        } else {
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                // Only a component whose OnEnable ran gets OnDisable; enabled_ stays as it was, so
                // reactivating the object enables it again.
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
    // UpdateActiveInHierarchy writes this mirror only when activity changes, so a new component
    // must copy the present value.
    c->objectActive_ = activeInHierarchy_;
    components_.push_back(std::move(c));
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) throw std::invalid_argument("component type " + type.name + " cannot be created");
    auto owned = type.create();
    Component* c = owned.get();
    c->SetType(&type);
    AttachComponent(std::move(owned));
    World::Current().Track(*c);
    // Otherwise awoken_ stays false, and RunActivityCallbacks runs Awake when the object becomes
    // active.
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
        // "A/B" gives seg "A" and leaves "B"; without a slash seg is the whole rest and the
        // emptied path ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Such segments stay at the current object, so "/A//B" equals "A/B", and an empty path
        // returns this object.
        if (seg.empty() || seg == ".") continue;
        const GameObject* next = nullptr;
        // Among children of the same name only the first is followed, even if the rest of the path
        // exists only under another.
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
    // Ancestors are put in front one by one: "Tray1", "Fryer/Tray1", "Kitchen/Fryer/Tray1".
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name + "/" + p;
    return p;
}

}  // namespace Engine
