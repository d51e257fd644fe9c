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

// The watch is itself the observer of its tick stream and its entry there (privately: the tick calls
// are not part of its interface), so a tick goes from the stream's array straight to this object. The
// observer is the first base, so that call needs no adjustment of the object's address on the way.
class TimeWatch : private Engine::IObserver<float>, public ITimeWatch, private Engine::detail::SubjectLink {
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

    // Subscribers that join TimeProperty gated (those waiting for the time to reach `*mark`, which
    // check it themselves) are passed by at every publication below the mark: a tick before the mark
    // calls only the others. The mark is read at each gated subscriber's turn, so a change made by an
    // earlier subscriber of the same tick counts. `mark` must outlive this watch; null gates nobody.
    void GateAt(const float* mark) { mark_ = mark; }

private:
    // The tick handler; only the live run's subscription reaches it.
    void OnNext(const float& tick) override;
    void OnError(std::exception_ptr error) override;
    void OnCompleted() override {}
    Engine::detail::SubjectLink* DirectLink() override { return FreeLink(); }

    // Declared in this order so that what a tick touches (the sum, the flag, the property's value and
    // subscribers) lies together, right after the bases the tick stream calls through.
    float sum_ = 0;  // fills the word the tick stream's entry fields leave

protected:
    // The running flag. A plain flag: it is read at every tick and nothing outside the watch can listen
    // to it, so it carries no subject of its own.
    bool _isPlayingProperty = false;

private:
    const float* mark_ = nullptr;

public:
    SubjectProperty<float> TimeProperty;

    Engine::Observable<float> OscillatorObservable;

protected:
    // The run's handle: this object itself when the tick stream is a subject (the frames are), so the
    // destructor ends it before anything here goes away.
    Engine::Disposable Subscription;
};

}  // namespace VeloraModule
