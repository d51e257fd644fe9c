#pragma once
// The clocks of a machine that cooks by itself. Every start makes a new timer, which becomes the current
// one; handlers act on the timer they were given, never on the current one, because nested spawns (a cook
// time of 0, the instant-cook booster) start several. A timer that ends (its handler says so, or the
// machine goes) stops, leaves the level's timer list and hears nothing more; ended timers are freed at the
// next Sweep, which the machine runs outside any tick.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "foundation/timer/Timer.h"

namespace Panterra::Controller {
class GameplayController;
}

namespace Brasswick::Panterra::Core::Machine {

class MachineClock {
public:
    struct Run {
        std::unique_ptr<VeloraModule::Timer::Timer> timer;
        Engine::CompositeDisposable subscriptions;
        Engine::Ref<::Panterra::Controller::GameplayController> level;
        bool ended = false;
    };
    using OnRemain = std::function<void(Run&, float)>;
    using OnFinished = std::function<void(Run&)>;

    MachineClock() = default;
    MachineClock(const MachineClock&) = delete;
    MachineClock& operator=(const MachineClock&) = delete;
    ~MachineClock() { EndAll(); }

    // Starts a timer for `seconds` in the level's timer list; remain hears every tick from the next frame,
    // finished the end of its time (both only while the run has not ended).
    Run& Start(float seconds, Engine::Component& owner, ::Panterra::Controller::GameplayController* level,
               OnRemain remain, OnFinished finished);
    static void End(Run& run);
    void EndAll();
    // The newest timer, or null before the first start.
    VeloraModule::Timer::Timer* Current() const { return runs_.empty() ? nullptr : runs_.back()->timer.get(); }
    // True while the newest timer counts down.
    bool IsPlaying() const;
    // Frees ended runs but the newest.
    void Sweep();
    // Runs not yet freed (ended or not).
    std::size_t RunCount() const { return runs_.size(); }

private:
    std::vector<std::unique_ptr<Run>> runs_;
};

}  // namespace Brasswick::Panterra::Core::Machine
