#include "engine/input/EventSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/StaticReset.h"

namespace Engine {
namespace {
Ref<EventSystem> g_current;
StaticReset reset{[] {
    g_current = nullptr;
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
}};
}  // namespace

EventSystem* EventSystem::current() {
    if (auto* e = g_current.Get()) return e;
    return FindObjectOfType<EventSystem>();
}
void EventSystem::OnEnable() { g_current = this; }
void EventSystem::OnDisable() {
    if (g_current.Get() == this) g_current = nullptr;
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::EventSystem)
ENGINE_COMPONENT(Engine::StandaloneInputModule)
ENGINE_COMPONENT(Engine::AudioListener)
