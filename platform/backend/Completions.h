#pragma once
// Hands answers from the worker to the main loop. The caller's callback stays on the main thread, kept
// under a ticket; the worker carries only the plain result back. Each answer is held until its test-control
// delay is over: answers of a request made in frame F arrive from frame F+1 on. Answers reaching the main
// loop after this object is gone are dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend/ResponseControls.h"

namespace Platform::Backend {

struct AnswerTiming {
    int dueFrame = 0;
    float dueTime = 0;
};

class Completions : public std::enable_shared_from_this<Completions> {
public:
    using Ticket = std::uint64_t;  // 0: nobody waits for the answer

    // Main thread, when the request is made.
    static AnswerTiming TimingFor(const ResponseControls& controls);
    template <class R>
    Ticket Keep(std::function<void(const R&)> done) {
        if (!done) return 0;
        Ticket t = ++next_;
        kept_[t] = [done = std::move(done)](const void* r) { done(*static_cast<const R*>(r)); };
        return t;
    }

    // Any thread.
    template <class R>
    void Answer(Ticket ticket, AnswerTiming timing, R result) {
        if (ticket == 0) return;
        PostAnswer(ticket, timing, [result = std::move(result)](const Erased& done) { done(&result); });
    }
    // Listener events and other main-thread steps without a request: run at the next drain.
    void PostEvent(std::function<void()> event);

    // Each frame, after the main-thread queue is drained: runs the answers now due.
    void Tick();
    std::size_t Waiting() const { return waiting_.size(); }
    std::size_t Kept() const { return kept_.size(); }

private:
    using Erased = std::function<void(const void*)>;
    using Invoke = std::function<void(const Erased&)>;
    void PostAnswer(Ticket ticket, AnswerTiming timing, Invoke invoke);
    void Arrive(Ticket ticket, AnswerTiming timing, Invoke invoke);
    void Run(Ticket ticket, const Invoke& invoke);
    static bool Due(const AnswerTiming& t);
    struct Held {
        Ticket ticket;
        AnswerTiming timing;
        Invoke invoke;
    };
    std::vector<Held> waiting_;
    std::map<Ticket, Erased> kept_;
    Ticket next_ = 0;
};

// The way back for one request, safe to carry to the worker: no callback in it, only the ticket.
template <class R>
struct Reply {
    std::weak_ptr<Completions> to;
    Completions::Ticket ticket = 0;
    AnswerTiming timing;
    void operator()(R result) const {
        if (auto c = to.lock()) c->Answer(ticket, timing, std::move(result));
    }
};

template <class R>
Reply<R> MakeReply(Completions& c, const ResponseControls& controls, std::function<void(const R&)> done) {
    return Reply<R>{c.weak_from_this(), c.Keep<R>(std::move(done)), Completions::TimingFor(controls)};
}

}  // namespace Platform::Backend
