#pragma once
// A stopwatch that sums the values of a tick stream (by default the scaled frame time) while it runs,
// and publishes the elapsed seconds of the current run after every tick.
#include "engine/rx/Disposable.h"
#include "foundation/timer/ITimeWatch.h"
#include "foundation/timer/SubjectProperty.h"

namespace VeloraModule {

class TimeWatch : public ITimeWatch {
public:
    TimeWatch();
    explicit TimeWatch(Engine::Observable<float> oscillator);
    ~TimeWatch() override;
    TimeWatch(const TimeWatch&) = delete;
    TimeWatch& operator=(const TimeWatch&) = delete;

    // Ends a run that exists (running or paused), then begins a new one from 0, published at once.
    void Start() override;
    // Ends the run; Time keeps its last value until the next start.
    void Stop() override;
    void Resume() override;
    void Pause() override;
    bool IsPlaying() const override;
    float Time() const override;
    Engine::Observable<float> TimeAsObservable() const override;

    SubjectProperty<float> TimeProperty;
    Engine::Observable<float> OscillatorObservable;

protected:
    SubjectProperty<bool> _isPlayingProperty;
    Engine::Disposable Subscription;
};

}  // namespace VeloraModule
