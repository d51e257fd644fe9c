/*
 * Keeps a key and a callback and, when its object is destroyed, passes both the key and the object
 * to that callback; Initialized has to run first, and _follower selects the same pair of fields in
 * both methods.
 */
#include "foundation/assets/ReferenceFollower.h"
#include "engine/core/ComponentRegistrar.h"

void ReferenceFollower::Initialized(const std::string& reference, Destroyed destroyed, Follower follower) {
    _follower = follower;
    if (follower == Follower::StringPath) {
        _stringReference = reference;
        _destroyed2 = std::move(destroyed);
    } else {
        _reference = reference;
        _destroyed = std::move(destroyed);
    }
}

void ReferenceFollower::OnDestroy() {
    if (_follower == Follower::StringPath) {
        if (_destroyed2) _destroyed2(_stringReference, &gameObject());
    } else if (_destroyed) {
        _destroyed(_reference, &gameObject());
    }
}

ENGINE_COMPONENT(ReferenceFollower)
