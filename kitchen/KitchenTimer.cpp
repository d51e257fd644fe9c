#include "kitchen/KitchenTimer.h"

#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core {

void StartKitchenTimer(VeloraModule::Timer::Timer& timer, float seconds, Engine::Component& owner,
                       KitchenTimerHandlers handlers, ::Panterra::Controller::GameplayController* level) {
    if (handlers.started) timer.StartedAsObservable().Subscribe(std::move(handlers.started)).AddTo(&owner);
    timer.Start(seconds);
    if (level) level->ListTimer.Add(Engine::Ref<VeloraModule::Timer::Timer>::FromOwner(&timer, &owner));
    if (handlers.remain) timer.RemainTimeAsObservable().Subscribe(std::move(handlers.remain)).AddTo(&owner);
    if (handlers.finished) timer.FinishedAsObservable().Subscribe(std::move(handlers.finished)).AddTo(&owner);
    if (handlers.stopped) timer.StoppedTimeAsObservable().Subscribe(std::move(handlers.stopped)).AddTo(&owner);
}

void LeaveLevelTimers(VeloraModule::Timer::Timer& timer, ::Panterra::Controller::GameplayController* level) {
    if (level) level->ListTimer.Remove(&timer);
}

}  // namespace Brasswick::Panterra::Core
