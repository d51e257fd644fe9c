#pragma once
// 2D box colliders in world space and their trigger events. Once a frame, in the Physics phase (after the
// tweens, before LateUpdate), every pair of active, enabled colliders of which at least one is a trigger
// is tested; a pair that starts to overlap raises OnTriggerEnter2D, one that stops (or loses a collider to
// deactivation, disabling or destruction) raises OnTriggerExit2D. Events go to the listening components
// of both objects, pairs in the creation order of their colliders. A collider deactivated while
// overlapping leaves the overlap and enters anew once it is active and overlapping again.
#include <cstddef>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"

namespace Engine {

class Collider2D;

// Implemented by components that want trigger events of the colliders on their object.
class ITriggerListener2D {
public:
    virtual ~ITriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
};

struct Bounds2D {
    Vector2 min, max;
    bool Overlaps(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset;  // from the object's position, in its scale

    // The axis-aligned box in world space (rotation is not applied).
    virtual Bounds2D bounds() const = 0;

    void Awake() override;

protected:
    Collider2D() = default;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    ENGINE_FIELDS(BoxCollider2D, isTrigger, offset, size)

    Bounds2D bounds() const override;
};

namespace Physics2D {
// Runs the overlap test now (the frame loop does it once a frame).
void Simulate();
// Pairs currently overlapping (for tests and tools).
std::size_t ContactCount();
}  // namespace Physics2D

}  // namespace Engine
