/*
 * Makes an effect voice by copying the template under the remembered parent and emits it at once;
 * a template without the component, or an exception on the way, is logged and gives a stream that
 * ends without a value.
 */
#include "foundation/sound/SoundEffectPool.h"

#include "engine/base/Log.h"

namespace VeloraModule::Sound {

SoundEffectPool::SoundEffectPool(Engine::Prefab soundEffect, Engine::Transform* rootParent)
    : _soundEffect(std::move(soundEffect)), _rootParent(rootParent ? &rootParent->gameObject() : nullptr) {}

Engine::Observable<SoundEffectPlayer*> SoundEffectPool::CreateInstanceAsync() {
    try {
        Engine::GameObject* parent = _rootParent.Get();
        Engine::GameObject* copy = Engine::Instantiate(_soundEffect, parent ? &parent->transform() : nullptr, false);
        if (auto* voice = copy ? copy->GetComponent<SoundEffectPlayer>() : nullptr)
            return Engine::Rx::Return<SoundEffectPlayer*>(voice);
        Engine::LogError("SoundEffectPool: the template '" + _soundEffect.key + "' has no SoundEffectPlayer");
        // The copy already exists at this point, so without this it would stay under the parent
        // with nobody holding it.
        if (copy) Engine::Destroy(copy);
    } catch (const std::exception& e) {
        Engine::LogError("SoundEffectPool: cannot make a voice from '" + _soundEffect.key + "': " + e.what());
    }
    return Engine::Rx::Empty<SoundEffectPlayer*>();
}

}  // namespace VeloraModule::Sound
