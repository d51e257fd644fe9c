#include "level/GameplayController.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/task/Routines.h"
#include "foundation/animation/AnimationController.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/timer/Timer.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/BoosterController.h"
#include "level/CustomerController.h"
#include "level/GameplayDataHandle.h"
#include "level/GameplayUI.h"
#include "map/ParticlePlay.h"
#include "engine/core/ComponentRegistrar.h"

namespace Panterra::Controller {

namespace {
template <class T>
T* FindService() {
    auto& registry = ServiceLocator::Instance();
    return registry.Contains<T>() ? registry.Resolve<T>() : nullptr;
}
}  // namespace

void GameplayController::Awake() { ServiceLocator::Instance().RegisterCache<GameplayController>(this); }

void GameplayController::OnEnable() { isSpeedUp = false; }

GameData::GameplayDataHandle* GameplayController::DataHandle() {
    if (!dataHandle_) dataHandle_ = FindService<GameData::GameplayDataHandle>();
    return dataHandle_.Get();
}

BoosterController* GameplayController::_boosterController() {
    if (!booster_) booster_ = FindService<BoosterController>();
    return booster_.Get();
}

void GameplayController::OnGiveCallBack(Engine::Ref<TrayContainer> trayGive, std::function<void()> action) {
    listTrayGive.push_back(trayGive);
    giveAction.push_back(std::move(action));
    Engine::Run(GiveAfterDelay(), this);
}

Engine::Task<> GameplayController::GiveAfterDelay() {
    co_await Engine::Delay(0.05f);
    co_await Give();
}

Engine::Task<> GameplayController::Give() {
    while (!listTrayGive.empty() && !giveAction.empty()) {
        Engine::Ref<TrayContainer> tray = listTrayGive.front();
        std::function<void()> action = std::move(giveAction.front());
        listTrayGive.pop_front();
        giveAction.pop_front();
        if (tray.IsLive() && action) {
            try {
                action();
            } catch (const std::exception& e) {
                Engine::LogError(std::string("hand-over failed: ") + e.what());
            }
        }
        co_await Engine::NextFrame();
    }
}

void GameplayController::EndGame(GameData::EMission mission) {
    if (GameState == EGameplayState::NotPlaying) return;
    DoPause(true);
}

void GameplayController::Pause() { DoPause(true); }

void GameplayController::CleanUp() {
    auto& registry = ServiceLocator::Instance();
    if (!registry.ContainsCache<CustomerController>()) return;
    if (auto* customers = registry.ResolveCache<CustomerController>()) customers->CleanUp();
}

void GameplayController::DoPause(bool isPauseMusic) {
    GameState = EGameplayState::NotPlaying;
    ListTimer.ForEach([](VeloraModule::Timer::Timer& t) { t.Pause(); });
    ListAnimation.ForEach([](AnimationController& a) { a.PauseAnimation(); });
    ListParticle.ForEach([](ParticlePlay& p) { p.PlayParticle(false); });
    ListSequence.ForEach([](Engine::Sequence& s) { s.Pause(); });
    if (isPauseMusic)
        if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) sound->PauseAudio();
    Engine::Routines::PauseByTag("spawn_customer");
}

void GameplayController::DoContinue() {
    GameState = EGameplayState::Playing;
    ListTimer.ForEach([](VeloraModule::Timer::Timer& t) { t.Resume(); });
    ListAnimation.ForEach([](AnimationController& a) { a.ResumeAnimation(); });
    ListParticle.ForEach([](ParticlePlay& p) { p.PlayParticle(true); });
    ListSequence.ForEach([](Engine::Sequence& s) { s.Play(); });
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) sound->ContinueAudio();
    Engine::Routines::ResumeByTag("spawn_customer");
}

}  // namespace Panterra::Controller

ENGINE_COMPONENT(Panterra::Controller::GameplayController)
