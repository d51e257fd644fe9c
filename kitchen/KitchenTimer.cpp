/*
 * Starts a timer for a kitchen component, hooks up the handlers given and enters the timer in the
 * level's list. Both overloads run the same Start and differ only in the bind function, which
 * decides what ends the subscriptions: the owner or a collection of the caller's. LeaveLevelTimers
 * undoes the list entry alone.
 */
#include "kitchen/KitchenTimer.h"

#include "engine/rx/Subject.h"
#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core {

namespace {

template <class Bind>
void Start(VeloraModule::Timer::Timer& timer, float seconds, Engine::Component& owner, KitchenTimerHandlers handlers,
           ::Panterra::Controller::GameplayController* level, Bind bind) {
    // An empty handler makes no subscription, so callers fill in just those they need.
    if (handlers.started) bind(timer.StartedAsObservable().Subscribe(std::move(handlers.started)));
    timer.Start(seconds);
    // Without a level the timer still runs, but unlisted, so no level can pause it through its
    // list.
    if (level) level->ListTimer.Add(Engine::Ref<VeloraModule::Timer::Timer>::FromOwner(&timer, &owner));
    if (handlers.remain) bind(timer.RemainTimeAsObservable().Subscribe(std::move(handlers.remain)));
    if (handlers.finished) bind(timer.FinishedAsObservable().Subscribe(std::move(handlers.finished)));
    if (handlers.stopped) bind(timer.StoppedTimeAsObservable().Subscribe(std::move(handlers.stopped)));
}

}  // namespace

void StartKitchenTimer(VeloraModule::Timer::Timer& timer, float seconds, Engine::Component& owner,
                       KitchenTimerHandlers handlers, ::Panterra::Controller::GameplayController* level) {
    Start(timer, seconds, owner, std::move(handlers), level,
          [&owner](const Engine::Disposable& d) { d.AddTo(&owner); });
}

void StartKitchenTimer(VeloraModule::Timer::Timer& timer, float seconds, Engine::Component& owner,
                       KitchenTimerHandlers handlers, ::Panterra::Controller::GameplayController* level,
                       Engine::CompositeDisposable& subscriptions) {
    Start(timer, seconds, owner, std::move(handlers), level,
          [&subscriptions](const Engine::Disposable& d) { d.AddTo(subscriptions); });
}

// Neither stops the timer nor drops its subscriptions; a caller that wants those ended does it
// separately.
void LeaveLevelTimers(VeloraModule::Timer::Timer& timer, ::Panterra::Controller::GameplayController* level) {
    if (level) level->ListTimer.Remove(&timer);
}

}  // namespace Brasswick::Panterra::Core
