#pragma once
// A countdown on a stopwatch. Reaching the finish stops nothing: the stopwatch keeps counting until the
// owner stops the timer. The derived streams read the finish time at every tick, so IncreaseTime takes
// effect at the next frame; each stream getter builds a new stream, so read it once and subscribe. A
// finish subscriber costs a tick nothing until the elapsed time reaches the finish time: a running clock
// makes one call a frame for each remaining or elapsed subscriber, and none for its finish subscribers.
#include <memory>

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "foundation/timer/TimeWatch.h"
#include "foundation/timer/TimerModel.h"

namespace VeloraModule::Timer {

class Timer {
public:
    Timer();
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    virtual Engine::Observable<Engine::Unit> StartedAsObservable() const;
    virtual Engine::Observable<float> StoppedTimeAsObservable() const;
    virtual Engine::Observable<Engine::Unit> FinishedAsObservable() const;
    virtual Engine::Observable<float> RemainTimeAsObservable() const;
    virtual float CurrentFinishTime() const;
    // Running and not yet at the finish.
    virtual bool IsPlaying() const;
    // A new countdown from elapsed 0; the streams get their values for 0 before the started value.
    virtual void Start(float timeSeconds);
    virtual void Stop();
    virtual void Pause();
    virtual void Resume();

    void IncreaseTime(float time);
    float GetElapsedTime() const;
    // Not floored: negative once the finish has passed.
    float GetRemainTime() const;
    Engine::Observable<Engine::Unit> GetFinishedAsObservable() const;
    Engine::Observable<float> GetRemainTimeAsObservable() const;
    Engine::Observable<float> GetElapsedTimeAsObservable() const;

    Engine::Subject<Engine::Unit>& StartedSubject();
    Engine::Subject<float>& StoppedTimeSubject();
    Engine::Subject<float>& PausedTimeSubject();
    Engine::Subject<Engine::Unit>& ResumedSubject();

    // The finish time that every tick of the derived streams reads, just before the stopwatch's own
    // per-tick fields, which begin its layout.
    TimerModel Model;
    VeloraModule::TimeWatch TimeWatch;

private:
    // The started, stopped, paused and resumed subjects, made together on first use: most timers are
    // only watched through their remaining time or finish, and a value sent before anyone could listen
    // goes nowhere either way.
    struct Events;
    Events& Subjects() const;
    mutable std::unique_ptr<Events> events_;
};

}  // namespace VeloraModule::Timer
