#include "kitchen/KitchenTimer.h"

#include "engine/rx/Subject.h"
#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core {

namespace {

// The remain and finish handlers on one subscriber of the remain stream, heard as two subscriptions
// made in that order would be: each tick gives remain its value, then, once, finished when the elapsed
// time has reached the finish time read after remain ran (so a remain handler that lengthens the timer
// delays the finish); nothing more once the subscription is disposed, even from inside remain; a remain
// or finished that throws is logged and the other is still heard. One subscriber keeps the
// stopwatch's time on its one-subscriber path: a frame of a running clock makes one delivery, not two.
Engine::Disposable RemainThenFinish(VeloraModule::Timer::Timer& timer, std::function<void(float)> remain,
                                    std::function<void()> finished) {
    // Set once subscribed; read only while the subscription's handler runs, which keeps it alive.
    auto self = std::make_shared<const Engine::DisposableBase*>(nullptr);
    Engine::Disposable joined = timer.RemainTimeAsObservable().Subscribe(
        [&timer, self, remain = std::move(remain), finished = std::move(finished)](float left) mutable {
            if (remain) {
                try {
                    remain(left);
                } catch (...) {
                    remain = nullptr;
                    Engine::detail::ReportHandlerException(std::current_exception());
                }
            }
            // The time first: it is what the tick has just written, while the handle is read only at the finish.
            if (!finished || !(timer.GetElapsedTime() >= timer.Model.finishTime)) return;
            if (*self && (*self)->IsDisposed()) return;
            auto once = std::move(finished);
            finished = nullptr;
            try {
                once();
            } catch (...) {
                Engine::detail::ReportHandlerException(std::current_exception());
            }
        });
    *self = joined.Base().get();
    return joined;
}

template <class Bind>
void Start(VeloraModule::Timer::Timer& timer, float seconds, Engine::Component& owner, KitchenTimerHandlers handlers,
           ::Panterra::Controller::GameplayController* level, Bind bind) {
    if (handlers.started) bind(timer.StartedAsObservable().Subscribe(std::move(handlers.started)));
    timer.Start(seconds);
    if (level) level->ListTimer.Add(Engine::Ref<VeloraModule::Timer::Timer>::FromOwner(&timer, &owner));
    if (handlers.remain && handlers.finished) {
        bind(RemainThenFinish(timer, std::move(handlers.remain), std::move(handlers.finished)));
    } else {
        if (handlers.remain) bind(timer.RemainTimeAsObservable().Subscribe(std::move(handlers.remain)));
        if (handlers.finished) bind(timer.FinishedAsObservable().Subscribe(std::move(handlers.finished)));
    }
    if (handlers.stopped) bind(timer.StoppedTimeAsObservable().Subscribe(std::move(handlers.stopped)));
}

}  // namespace

void StartKitchenTimer(VeloraModule::Timer::Timer& timer, float seconds, Engine::Component& owner,
                       KitchenTimerHandlers handlers, ::Panterra::Controller::GameplayController* level) {
    Start(timer, seconds, owner, std::move(handlers), level, [&owner](const Engine::Disposable& d) { d.AddTo(&owner); });
}

void StartKitchenTimer(VeloraModule::Timer::Timer& timer, float seconds, Engine::Component& owner,
                       KitchenTimerHandlers handlers, ::Panterra::Controller::GameplayController* level,
                       Engine::CompositeDisposable& subscriptions) {
    Start(timer, seconds, owner, std::move(handlers), level,
          [&subscriptions](const Engine::Disposable& d) { d.AddTo(subscriptions); });
}

void LeaveLevelTimers(VeloraModule::Timer::Timer& timer, ::Panterra::Controller::GameplayController* level) {
    if (level) level->ListTimer.Remove(&timer);
}

}  // namespace Brasswick::Panterra::Core
