#pragma once
// A stopwatch that sums the values of a tick stream (by default the scaled frame time) while it runs,
// and publishes the elapsed seconds of the current run after every tick.
//
// A run is one direct subscription to the tick stream: each tick adds to the sum and publishes it to
// TimeProperty's subscribers, in subscription order, with no operator stages between. On the default
// stream (the engine's frames) the run is an entry of the frame subject's own array that points at this
// object: a start allocates nothing beyond that entry, and a frame nothing at all.
#include <exception>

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

private:
    // The tick handler of the current run, and its entry in the tick stream's subject: only the live
    // run's subscription reaches it.
    class Run final : public Engine::IObserver<float>, public Engine::detail::SubjectLink {
    public:
        explicit Run(TimeWatch& watch) : watch_(watch) {}
        void OnNext(const float& tick) override;
        void OnError(std::exception_ptr error) override;
        void OnCompleted() override {}
        Engine::detail::SubjectLink* DirectLink() override { return FreeLink(); }
        // Ready for the next run; the previous one has ended.
        void Rearm() { ResetDisposed(); }

    private:
        TimeWatch& watch_;
    };
    void Tick(float value);

    // Declared in this order so that what a tick touches (the flag, the sum, the property's subscribers
    // and the handler the frames call) lies together, at the end, where an owner can put its own.
public:
    Engine::Observable<float> OscillatorObservable;

protected:
    Engine::Disposable Subscription;  // on the default source, a handle to the run held in this object

public:
    SubjectProperty<float> TimeProperty;

protected:
    SubjectProperty<bool> _isPlayingProperty;

private:
    Run run_{*this};
    float sum_ = 0;
    bool hasSum_ = false;
    bool frameDriven_ = false;  // the default source, which this object outlives by disposing its run
};

}  // namespace VeloraModule
