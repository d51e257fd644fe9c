/*
 * Placing a food hands it to the cooking product tray first, then plays the frying sound and
 * switches the particles to frying. Without a sound manager the food still cooks and the particles
 * still switch, only silently.
 */
#include "kitchen/tray/TrayChickenFryer.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "kitchen/tray/FryerParticles.h"

using VeloraModule::Sound::SoundManager;

void TrayChickenFryer::Start() {
    TrayCookProduct::Start();
    _soundManager = FindService<SoundManager>();
}

void TrayChickenFryer::PlayFyerParticle(bool idle, bool frying) {
    PlayFryerParticles(idleParticle.Get(), fryingParticle.Get(), idle, frying);
}

void TrayChickenFryer::SetFood(Brasswick::Panterra::Core::Food::FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCookProduct::SetFood(newFood, timeCook, timeBurn);
    _isPlaySoundCooking = true;
    // Covers a placing that comes before Start, or a manager that was not yet registered when
    // Start looked for it.
    if (!_soundManager) _soundManager = FindService<SoundManager>();
    if (SoundManager* sound = _soundManager.Get())
        sound->PlaySoundEffect(std::string(Engine::EnumName(VeloraModule::Sound::SoundNameSe::FoodCooking1)), 1);
    PlayFyerParticle(false, true);
}

ENGINE_COMPONENT(TrayChickenFryer)
