/*
 * An answer is posted to the main thread, where Arrive runs it at once if it is due and nothing is
 * waiting, or else leaves it for Tick. Run matches the ticket with the kept callback and uses it
 * at most once. Posted steps hold only a weak pointer, so a queued one does not keep this object
 * alive.
 */
#include "platform/backend/Completions.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/task/MainThread.h"

namespace Platform::Backend {

AnswerTiming Completions::TimingFor(const ResponseControls& c) {
    AnswerTiming t;
    // With no delay, a request made in frame 10 is due in frame 11. Both the frame and the time
    // condition must be met.
    t.dueFrame = Engine::Time::frameCount + 1 + c.delayFrames;
    t.dueTime = Engine::Time::unscaledTime + c.delaySeconds;
    return t;
}

bool Completions::Due(const AnswerTiming& t) {
    // Frame times add up with float rounding; a hair's tolerance keeps "after 0.5 s" at the 30th frame.
    return Engine::Time::frameCount >= t.dueFrame && Engine::Time::unscaledTime + 1e-4f >= t.dueTime;
}

void Completions::PostAnswer(Ticket ticket, AnswerTiming timing, Invoke invoke) {
    Engine::MainThread::Post([self = weak_from_this(), ticket, timing, invoke = std::move(invoke)]() mutable {
        if (auto c = self.lock()) c->Arrive(ticket, timing, std::move(invoke));
    });
}

void Completions::PostEvent(std::function<void()> event) {
    Engine::MainThread::Post([self = weak_from_this(), event = std::move(event)] {
        if (self.lock()) event();
    });
}

void Completions::Arrive(Ticket ticket, AnswerTiming timing, Invoke invoke) {
    // Behind an answer still held back, a due one waits too, so answers keep their order.
    if (Due(timing) && waiting_.empty()) Run(ticket, invoke);
    else waiting_.push_back({ticket, timing, std::move(invoke)});
}

void Completions::Run(Ticket ticket, const Invoke& invoke) {
    auto it = kept_.find(ticket);
    if (it == kept_.end()) return;
    // Taken out of the map before the call, so the callback may make new requests that change the
    // map.
    Erased done = std::move(it->second);
    kept_.erase(it);
    invoke(done);
}

void Completions::Tick() {
    if (waiting_.empty()) return;
    // Due answers are moved out first, because a callback that reaches this object again could
    // change the waiting list during the loop.
    std::vector<Held> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (Due(it->timing)) {
            due.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& h : due) {
        // Caught one by one, so a throwing callback does not cost the remaining answers their
        // turn.
        try {
            Run(h.ticket, h.invoke);
        } catch (const std::exception& e) {
            Engine::LogException(e);
        }
    }
}

}  // namespace Platform::Backend
