#include "foundation/timer/Timer.h"

#include <algorithm>
#include <memory>

namespace VeloraModule::Timer {

struct Timer::Events {
    Engine::Subject<Engine::Unit> _startedSubject;
    Engine::Subject<float> _stoppedTimeSubject;
    Engine::Subject<float> _pausedTimeSubject;
    Engine::Subject<Engine::Unit> _resumedSubject;
};

// The finish subscribers wait for the elapsed time to reach the finish time.
Timer::Timer() { TimeWatch.GateAt(&Model.finishTime); }

Timer::~Timer() = default;

Timer::Events& Timer::Subjects() const {
    if (!events_) events_ = std::make_unique<Events>();
    return *events_;
}

Engine::Subject<Engine::Unit>& Timer::StartedSubject() { return Subjects()._startedSubject; }
Engine::Subject<float>& Timer::StoppedTimeSubject() { return Subjects()._stoppedTimeSubject; }
Engine::Subject<float>& Timer::PausedTimeSubject() { return Subjects()._pausedTimeSubject; }
Engine::Subject<Engine::Unit>& Timer::ResumedSubject() { return Subjects()._resumedSubject; }

Engine::Observable<Engine::Unit> Timer::StartedAsObservable() const {
    return Subjects()._startedSubject.AsObservable();
}

Engine::Observable<float> Timer::StoppedTimeAsObservable() const {
    return Subjects()._stoppedTimeSubject.AsObservable();
}

Engine::Observable<Engine::Unit> Timer::FinishedAsObservable() const { return GetFinishedAsObservable(); }

Engine::Observable<float> Timer::RemainTimeAsObservable() const { return GetRemainTimeAsObservable(); }

float Timer::CurrentFinishTime() const { return Model.finishTime; }

bool Timer::IsPlaying() const { return TimeWatch.IsPlaying() && GetElapsedTime() < Model.finishTime; }

void Timer::Start(float timeSeconds) {
    TimeWatch.Stop();
    Model.finishTime = timeSeconds;
    TimeWatch.Start();
    if (events_) events_->_startedSubject.OnNext(Engine::Unit{});
}

void Timer::Stop() {
    if (events_) events_->_stoppedTimeSubject.OnNext(GetElapsedTime());
    TimeWatch.Stop();
}

void Timer::Pause() {
    if (events_) events_->_pausedTimeSubject.OnNext(GetElapsedTime());
    TimeWatch.Pause();
}

void Timer::Resume() {
    if (events_) events_->_resumedSubject.OnNext(Engine::Unit{});
    TimeWatch.Resume();
}

void Timer::IncreaseTime(float time) { Model.finishTime += time; }

float Timer::GetElapsedTime() const { return TimeWatch.Time(); }

float Timer::GetRemainTime() const { return Model.finishTime - GetElapsedTime(); }

// The streams read the finish time through this timer at every tick: they hold the timer's stopwatch
// property, not the timer, and a timer's owner ends them with the object that made them.
Engine::Observable<float> Timer::GetElapsedTimeAsObservable() const {
    return TimeWatch.TimeAsObservable().Select([this](float e) { return std::min(Model.finishTime, e); });
}

// Straight on the stopwatch: min(finish, e) >= finish holds exactly when e >= finish (NaN included), so
// the elapsed stage would only add a call per tick. The first stage joins the stopwatch gated on its mark,
// the finish time, which is the stage's own test: a tick before the finish passes it by with no call, and
// once the time is there it hears the tick at its turn in the subscription order, as a plain one would.
Engine::Observable<Engine::Unit> Timer::GetFinishedAsObservable() const {
    auto reached = [this](float e) { return e >= Model.finishTime; };
    using Stage = Engine::detail::FirstSink<float, decltype(reached)>;
    Engine::Observable<float> time = TimeWatch.TimeAsObservable();
    return Engine::detail::MakeObservable<float>([time, reached](Engine::ObserverPtr<float> down) {
               auto stage = std::make_shared<Stage>(std::move(down), reached);
               stage->Attach(time.SubscribeGated(stage));
               return Engine::Disposable(stage);
           })
        .Select([](float) { return Engine::Unit{}; });
}

Engine::Observable<float> Timer::GetRemainTimeAsObservable() const {
    return TimeWatch.TimeAsObservable().Select([this](float e) {
        float remain = Model.finishTime - e;
        return remain <= 0 ? 0.0f : remain;
    });
}

}  // namespace VeloraModule::Timer
