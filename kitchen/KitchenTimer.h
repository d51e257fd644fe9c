#pragma once
// How the kitchen starts a timer. The remaining-time and finish streams are joined after the start, so
// their first value comes at the next frame (a booster acting "at the first tick" then acts a frame after
// the placing, once the placing has finished); the started stream is joined before the start, so it hears
// it. Every subscription ends with the owner, and the timer joins the level's timer list, which pauses it.
// In a tick, remain first, then finished, which reads the finish time after remain ran and is not heard
// once remain has ended the subscriptions; before the finish, a tick calls remain alone.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "foundation/timer/Timer.h"

namespace Panterra::Controller {
class GameplayController;
}

namespace Brasswick::Panterra::Core {

struct KitchenTimerHandlers {
    std::function<void()> started;  // inside the start
    // The value handlers take the stream's own handler type, so a subscription holds them as given,
    // not wrapped in a second function that every frame calls through.
    std::function<void(const float&)> remain;   // every frame from the next, the seconds left
    std::function<void()> finished;             // when the time is up (the timer runs on until stopped)
    std::function<void(const float&)> stopped;  // the seconds it had run
};

void StartKitchenTimer(VeloraModule::Timer::Timer& timer, float seconds, Engine::Component& owner,
                       KitchenTimerHandlers handlers, ::Panterra::Controller::GameplayController* level);
// The same, with the subscriptions held in `subscriptions` (a clock that ends before its owner drops them).
void StartKitchenTimer(VeloraModule::Timer::Timer& timer, float seconds, Engine::Component& owner,
                       KitchenTimerHandlers handlers, ::Panterra::Controller::GameplayController* level,
                       Engine::CompositeDisposable& subscriptions);
// Takes the timer off the level's timer list.
void LeaveLevelTimers(VeloraModule::Timer::Timer& timer, ::Panterra::Controller::GameplayController* level);

}  // namespace Brasswick::Panterra::Core
