/*
 * Tells the world when a component dies, and turns changes of its enabled flag into paired
 * OnEnable and OnDisable calls.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace Engine {

Component::~Component() {
    if (World::HasCurrent()) World::Current().Untrack(*this);
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an object still being built or inactive only the flag changes; RunActivityCallbacks reads
    // it on activation.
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

}  // namespace Engine
