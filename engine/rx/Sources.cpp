#include "engine/rx/Sources.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/rx/Subject.h"

namespace Engine {

namespace detail {
namespace {
std::string Describe(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {}
    return "unknown error";
}
}  // namespace

void ReportUnhandledError(std::exception_ptr error) { LogException("unhandled error in a stream: " + Describe(error)); }

void ReportHandlerException(std::exception_ptr error) { LogException("a stream subscriber threw: " + Describe(error)); }
}  // namespace detail

namespace Rx {
namespace {

using FrameCore = Engine::detail::SubjectCore<float>;

std::shared_ptr<FrameCore>& Frames() {
    static std::shared_ptr<FrameCore> core = std::make_shared<FrameCore>();
    return core;
}

// A fresh core per world: subscriptions left from the previous one point at the old core and are inert.
StaticReset reset{[] { Frames() = std::make_shared<FrameCore>(); }};

void Tick() {
    auto core = Frames();
    core->OnNext(Time::deltaTime);
}
FrameSystem frameSystem{FramePhase::EveryUpdate, 0, &Tick};

// Counts frame time from the frame after the subscription.
class TimerSink final : public Engine::detail::Sink<float, std::int64_t> {
public:
    TimerSink(ObserverPtr<std::int64_t> down, float due, float period, bool periodic, bool unscaled)
        : Sink(std::move(down)),
          remaining_(due),
          period_(period),
          periodic_(periodic),
          unscaled_(unscaled),
          startFrame_(Time::frameCount) {}

    void OnNext(const float&) override {
        if (IsDisposed()) return;
        if (Time::frameCount == startFrame_) return;  // that frame's time had passed before it began
        if (periodic_ && !(period_ > 0)) {
            Emit(count_++);
            return;
        }
        remaining_ -= unscaled_ ? Time::unscaledDeltaTime : Time::deltaTime;
        while (remaining_ <= kTolerance) {
            if (!periodic_) {
                ObserverPtr<std::int64_t> d = down_;
                Dispose();
                d->OnNext(0);
                d->OnCompleted();
                return;
            }
            Emit(count_++);
            if (IsDisposed()) return;
            remaining_ += period_;
        }
    }

private:
    // Sums of float frame times drift by a few ulps; a due time that the frames meet "exactly" must fire.
    static constexpr float kTolerance = 1e-5f;
    float remaining_;
    float period_;
    bool periodic_;
    bool unscaled_;
    int startFrame_;
    std::int64_t count_ = 0;
};

Observable<std::int64_t> MakeTimer(float due, float period, bool periodic, bool unscaled) {
    return Engine::detail::MakeObservable<std::int64_t>([=](ObserverPtr<std::int64_t> down) {
        auto sink = std::make_shared<TimerSink>(std::move(down), due, period, periodic, unscaled);
        sink->Attach(Frames()->Subscribe(sink));
        return Disposable(sink);
    });
}

}  // namespace

Observable<float> EveryUpdate() {
    // Looked up at subscription, so a stream made before a world change still follows the current frames.
    return Engine::detail::MakeObservable<float>(
        [](ObserverPtr<float> down) { return Frames()->Subscribe(std::move(down)); });
}

Observable<std::int64_t> Timer(float dueSeconds, bool ignoreTimeScale) {
    return MakeTimer(dueSeconds, 0, false, ignoreTimeScale);
}

Observable<std::int64_t> Interval(float periodSeconds, bool ignoreTimeScale) {
    return MakeTimer(periodSeconds, periodSeconds, true, ignoreTimeScale);
}

}  // namespace Rx
}  // namespace Engine
