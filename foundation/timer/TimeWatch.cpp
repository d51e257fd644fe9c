#include "foundation/timer/TimeWatch.h"

#include "engine/rx/Sources.h"

namespace VeloraModule {

TimeWatch::TimeWatch() : TimeWatch(Engine::Rx::EveryUpdate()) {}

TimeWatch::TimeWatch(Engine::Observable<float> oscillator) : OscillatorObservable(std::move(oscillator)) {}

// The run calls into this object, so it must not outlive it.
TimeWatch::~TimeWatch() { Subscription.Dispose(); }

void TimeWatch::Start() {
    if (!Subscription.IsDisposed()) Stop();
    _isPlayingProperty.Value(true);
    Subscription = OscillatorObservable.StartWith(0.0f)
                       .Where([this](float) { return _isPlayingProperty.Value(); })
                       .Scan([](float sum, float dt) { return sum + dt; })
                       .Subscribe([this](float elapsed) { TimeProperty.Value(elapsed); });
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
