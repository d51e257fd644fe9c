/*
 * Start wires a new run's timer to handlers guarded by its ended flag; End sets that flag and
 * detaches the timer, and Sweep later frees the run.
 */
#include "kitchen/machine/MachineClock.h"

#include "kitchen/KitchenTimer.h"
#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core::Machine {

MachineClock::Run& MachineClock::Start(float seconds, Engine::Component& owner,
                                       ::Panterra::Controller::GameplayController* level, OnRemain remain,
                                       OnFinished finished) {
    runs_.push_back(std::make_unique<Run>());
    // The handlers keep this raw pointer. It stays valid when runs_ grows, because each Run is a
    // separate heap object.
    Run* run = runs_.back().get();
    run->timer = std::make_unique<VeloraModule::Timer::Timer>();
    run->level = level;
    Engine::Ref<Engine::Component> ownerRef = &owner;
    KitchenTimerHandlers handlers;
    if (remain)
        handlers.remain = [run, ownerRef, remain = std::move(remain)](float left) {
            if (!run->ended && ownerRef.IsLive()) remain(*run, left);
        };
    if (finished)
        handlers.finished = [run, ownerRef, finished = std::move(finished)] {
            if (!run->ended && ownerRef.IsLive()) finished(*run);
        };
    StartKitchenTimer(*run->timer, seconds, owner, std::move(handlers), level, run->subscriptions);
    return *run;
}

void MachineClock::End(Run& run) {
    if (run.ended) return;
    // Set before the timer is stopped, so a handler called during the teardown is ignored and a
    // repeated End returns early.
    run.ended = true;
    LeaveLevelTimers(*run.timer, run.level.Get());
    run.timer->Stop();
    run.subscriptions.Dispose();
}

void MachineClock::EndAll() {
    for (auto& run : runs_) End(*run);
}

bool MachineClock::IsPlaying() const {
    VeloraModule::Timer::Timer* timer = Current();
    return timer && timer->IsPlaying();
}

// The newest run stays even when ended, because Current() reads it. Of ended, live, ended, only
// the first is freed.
void MachineClock::Sweep() {
    if (runs_.size() < 2) return;
    auto newest = std::move(runs_.back());
    runs_.pop_back();
    std::erase_if(runs_, [](const std::unique_ptr<Run>& r) { return r->ended; });
    runs_.push_back(std::move(newest));
}

}  // namespace Brasswick::Panterra::Core::Machine
