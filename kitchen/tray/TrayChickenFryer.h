#pragma once
// The chicken fryer: each placing plays the frying sound once to its end and switches the particles to
// frying; they keep frying after the food is cooked or gone.
#include "kitchen/tray/TrayCookProduct.h"

class TrayChickenFryer : public TrayCookProduct {
public:
    Engine::Ref<ParticlePlay> idleParticle;
    Engine::Ref<ParticlePlay> fryingParticle;
    ENGINE_FIELDS_BASE(TrayChickenFryer, TrayCookProduct, idleParticle, fryingParticle)

    bool _isPlaySoundCooking = false;
    Engine::Ref<VeloraModule::Sound::SoundManager> _soundManager;

    void Start() override;
    void PlayFyerParticle(bool idle, bool frying);
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
};
