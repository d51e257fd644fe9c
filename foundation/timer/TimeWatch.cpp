#include "foundation/timer/TimeWatch.h"

#include <memory>

#include "engine/rx/Sources.h"

namespace VeloraModule {

namespace {
// One stream object for every stopwatch: it looks the frames up at subscription, so it follows the
// current world.
const Engine::Observable<float>& Frames() {
    static const Engine::Observable<float> frames = Engine::Rx::EveryUpdate();
    return frames;
}
}  // namespace

TimeWatch::TimeWatch() : OscillatorObservable(Frames()) {}

TimeWatch::TimeWatch(Engine::Observable<float> oscillator) : OscillatorObservable(std::move(oscillator)) {}

// The run calls into this object, so it must not outlive it.
TimeWatch::~TimeWatch() { Subscription.Dispose(); }

void TimeWatch::OnError(std::exception_ptr error) { Engine::detail::ReportUnhandledError(error); }

// Only ticks that arrive while running count.
void TimeWatch::OnNext(const float& value) {
    if (!_isPlayingProperty) return;
    sum_ += value;
    // Gated subscribers wait for the time to reach the mark.
    TimeProperty.PublishAtMark(sum_, mark_);
}

void TimeWatch::Start() {
    if (!Subscription.IsDisposed()) Stop();
    _isPlayingProperty = true;
    // The run begins with one 0 delivered at once (0 + 0 is +0, as the first sum must be), then follows
    // the source.
    sum_ = 0;
    OnNext(0.0f);
    // Not owned, and reused from run to run: Start ended the previous run above, and the destructor
    // ends the last, so no source reaches this object once it is gone.
    ResetDisposed();
    Subscription = OscillatorObservable.Subscribe(Engine::ObserverPtr<float>(std::shared_ptr<void>(), this));
}

void TimeWatch::Stop() {
    _isPlayingProperty = false;
    Subscription.Dispose();
}

void TimeWatch::Resume() { _isPlayingProperty = true; }

void TimeWatch::Pause() { _isPlayingProperty = false; }

bool TimeWatch::IsPlaying() const { return _isPlayingProperty; }

float TimeWatch::Time() const { return TimeProperty.Value(); }

Engine::Observable<float> TimeWatch::TimeAsObservable() const { return TimeProperty.AsObservable(); }

}  // namespace VeloraModule
