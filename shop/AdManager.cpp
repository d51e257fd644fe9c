/*
 * Puts the component in the service locator from Awake until OnDestroy; Start moves the
 * interstitial state to Loading and looks up the sound manager.
 */
#include "shop/AdManager.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"

namespace Panterra::Shop {

void AdManager::Awake() { ServiceLocator::Instance().Register<AdManager>(this); }

void AdManager::Start() {
    interstitialState = AdState::Loading;
    soundManager = FindService<VeloraModule::Sound::SoundManager>();
}

void AdManager::OnDestroy() { ServiceLocator::Instance().Remove<AdManager>(this); }

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::AdManager)
