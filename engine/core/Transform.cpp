/*
 * Works out world placement from local values and moves objects within the tree. Nothing in world
 * space is stored: each query walks up the parents, so it costs time by depth but is never stale.
 * Parent, children and scene belong to the owning GameObject, and the methods read them through
 * owner_.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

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
// Counter-clockwise about z: (1, 0) by 90 degrees gives (0, 1).
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: local (1, 0) with scale 2, rotation 90 and position (5, 0)
    // becomes (2, 0), (0, 2), (5, 2). InverseTransformPoint undoes these steps in reverse,
    // starting at the topmost parent.
    Vector3 p = Rotate(Vector3::Scale(local, localScale), localEulerAngles.z) + localPosition;
    return parent() ? parent()->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent() ? parent()->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition, -localEulerAngles.z);
    // An axis scaled to 0 has no inverse; it reads 0 instead of infinity.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

Vector3 Transform::position() const { return parent() ? parent()->TransformPoint(localPosition) : localPosition; }
void Transform::SetPosition(Vector3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}
Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and leaves rotation out, so it is inexact when a rotated object sits
    // below an unevenly scaled parent.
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
    // Starts at the object itself, so SetParent also refuses an object as its own parent.
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* np = newParent ? newParent->owner_ : nullptr;
    if (np == owner_->parent_) return;
    if (newParent && newParent->IsChildOf(this)) throw std::invalid_argument("SetParent would make a cycle");
    // Read before MoveTo, because afterwards these would follow the new parent.
    Vector3 world = position();
    Vector3 scale = lossyScale();
    float rot = worldRotationZ();
    // An object moved to the root stays in its own scene; the active scene serves only one that
    // has none.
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
    // Callbacks run last, when parent and placement are already those of the new place.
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
    // The index is the final place: in A B C D, moving A to 2 leaves B C D, then gives B C A D.
    // The object is moved out of the list first, or the erase would free it.
    auto item = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(item));
}

void Transform::SetAsLastSibling() {
    auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

}  // namespace Engine
