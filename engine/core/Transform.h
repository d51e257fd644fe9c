#pragma once
#include <cstddef>
#include <string_view>

#include "engine/base/Math.h"

namespace Engine {

class GameObject;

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

}  // namespace Engine
