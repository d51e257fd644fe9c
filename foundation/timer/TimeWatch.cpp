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

TimeWatch::TimeWatch() : OscillatorObservable(Frames()), frameDriven_(true) {}

TimeWatch::TimeWatch(Engine::Observable<float> oscillator) : OscillatorObservable(std::move(oscillator)) {}

// The run calls into this object, so it must not outlive it.
TimeWatch::~TimeWatch() { Subscription.Dispose(); }

void TimeWatch::Run::OnNext(const float& tick) { watch_.Tick(tick); }

void TimeWatch::Run::OnError(std::exception_ptr error) { Engine::detail::ReportUnhandledError(error); }

// Only ticks that arrive while running count; the first one that passes is the run's first sum.
void TimeWatch::Tick(float value) {
    if (!_isPlayingProperty.Value()) return;
    sum_ = hasSum_ ? sum_ + value : value;
    hasSum_ = true;
    TimeProperty.Value(sum_);
}

void TimeWatch::Start() {
    if (!Subscription.IsDisposed()) Stop();
    _isPlayingProperty.Value(true);
    hasSum_ = false;
    // The run begins with one 0 delivered at once, then follows the source.
    Tick(0.0f);
    Engine::ObserverPtr<float> observer;
    if (frameDriven_) {
        // Not owned and reused: the frame stream holds the run only until Stop or the destructor disposes
        // it, and Start ends the previous run before this one begins.
        run_.Rearm();
        observer = Engine::ObserverPtr<float>(std::shared_ptr<void>(), &run_);
    } else {
        observer = std::make_shared<Run>(*this);
    }
    Subscription = OscillatorObservable.Subscribe(std::move(observer));
}

void TimeWatch::Stop() {
    _isPlayingProperty.Value(false);
    Subscription.Dispose();
}

void TimeWatch::Resume() { _isPlayingProperty.Value(true); }

void TimeWatch::Pause() { _isPlayingProperty.Value(false); }

bool TimeWatch::IsPlaying() const { return _isPlayingProperty.Value(); }

float TimeWatch::Time() const { return TimeProperty.Value(); }

Engine::Observable<float> TimeWatch::TimeAsObservable() const { return TimeProperty.AsObservable(); }

}  // namespace VeloraModule
