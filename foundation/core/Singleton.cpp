/*
 * Each Start first looks for an engine component already present and, only when it finds none,
 * builds one on a new persistent object rather than on its own.
 */
#include "foundation/core/Singleton.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/input/EventSystem.h"
#include "engine/input/StandaloneInputModule.h"

namespace VeloraModule::Singleton {

void SingletonAudioListener::Start() {
    if (Engine::FindObjectOfType<Engine::AudioListener>()) return;
    auto* g = Engine::GameObject::Create(type().name);
    g->AddComponent<Engine::AudioListener>();
    Engine::DontDestroyOnLoad(g);
}

void SingletonEventSystem::Start() {
    // An event system already there is kept as it is: no input module is added to it.
    if (Engine::FindObjectOfType<Engine::EventSystem>()) return;
    auto* g = Engine::GameObject::Create(type().name);
    g->AddComponent<Engine::EventSystem>();
    g->AddComponent<Engine::StandaloneInputModule>();
    Engine::DontDestroyOnLoad(g);
}

}  // namespace VeloraModule::Singleton

ENGINE_COMPONENT(VeloraModule::Singleton::SingletonAudioListener)
ENGINE_COMPONENT(VeloraModule::Singleton::SingletonEventSystem)
