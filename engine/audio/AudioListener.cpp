/*
 * Tracks the enabled listeners in the order they were enabled and searches from the newest back,
 * so disabling one hands hearing to the one before it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"

namespace Engine {
namespace {
WeakList<AudioListener>& Listeners() {
    static WeakList<AudioListener> l;
    return l;
}
StaticReset reset{[] {
    Listeners().Clear();
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
}};
}  // namespace

AudioListener* AudioListener::active() {
    auto alive = Listeners().Alive();
    for (auto it = alive.rbegin(); it != alive.rend(); ++it)
        if (*it && !(*it)->IsDestroyed() && (*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}
void AudioListener::OnEnable() {
    // Removed first so that the listener moves to the end and is never listed twice.
    Listeners().Remove(this);
    Listeners().Add(this);
}
void AudioListener::OnDisable() { Listeners().Remove(this); }

}  // namespace Engine

ENGINE_COMPONENT(Engine::AudioListener)
