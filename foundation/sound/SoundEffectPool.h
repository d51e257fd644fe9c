#pragma once
#include "engine/assets/ObjectPool.h"
#include "foundation/sound/SoundEffectPlayer.h"

namespace VeloraModule::Sound {

// The idle effect voices. A new voice is made from the template under the sound service's object, keeping
// the template's local placement, and handed back at once.
class SoundEffectPool : public Engine::AsyncObjectPool<SoundEffectPlayer> {
public:
    SoundEffectPool(Engine::Prefab soundEffect, Engine::Transform* rootParent);

protected:
    Engine::Observable<SoundEffectPlayer*> CreateInstanceAsync() override;

private:
    Engine::Prefab _soundEffect;
    Engine::Ref<Engine::GameObject> _rootParent;
};

}  // namespace VeloraModule::Sound
