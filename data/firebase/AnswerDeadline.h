#pragma once
// Every wait for the backend ends: a wrapped completion runs exactly once, with the answer or, when none
// has come within its time, with a time-out result. Time is unscaled frame time, so a paused game still
// gives up, and tests need no wall clock. An answer arriving after its time-out is dropped.
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Panterra::DataHelper {

class AnswerDeadline {
public:
    // How long a backend request may take unless a caller says otherwise.
    static inline float defaultSeconds = 30.0f;

    template <class R>
    static std::function<void(const R&)> Wrap(float seconds, std::function<void(const R&)> done,
                                              std::function<R()> timedOut) {
        auto shared = std::make_shared<std::function<void(const R&)>>(std::move(done));
        auto guard = Start(seconds, [shared, timedOut = std::move(timedOut)] {
            if (*shared) (*shared)(timedOut());
        });
        return [shared, guard](const R& result) {
            if (Settle(guard) && *shared) (*shared)(result);
        };
    }

    // Requests still waiting for their answer or their time-out.
    static std::size_t Pending();

    struct Guard;

private:
    static std::shared_ptr<Guard> Start(float seconds, std::function<void()> onTimeout);
    // True for the first of answer and time-out.
    static bool Settle(const std::shared_ptr<Guard>& guard);
    static void Tick();
    friend struct DeadlineFrame;
};

}  // namespace Panterra::DataHelper
