/*
 * Hands an answer to the main loop at the time its control asks for. Immediate answers go to the
 * main-thread queue; delayed ones wait in a local queue that Tick counts down once a frame, and a
 * reset empties it.
 */
#include "platform/ServiceControl.h"

#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/StaticReset.h"
#include "engine/core/World.h"

namespace Platform {
namespace {
struct Delayed {
    int frames;
    bool fail;
    std::function<void(bool)> answer;
};
std::vector<Delayed>& Queue() {
    static std::vector<Delayed> q;
    return q;
}
Engine::StaticReset reset{[] { Queue().clear(); }};

void Tick() {
    auto& q = Queue();
    if (q.empty()) return;
    // Due answers are moved out first, because an answer may call Deliver and grow the queue while
    // it is being walked.
    std::vector<Delayed> due;
    for (auto& d : q)
        if (--d.frames <= 0) due.push_back(std::move(d));
    std::erase_if(q, [](const Delayed& d) { return d.frames <= 0; });
    for (auto& d : due) d.answer(d.fail);
}
Engine::FrameSystem tick{Engine::FramePhase::Routines, -100, &Tick};
}  // namespace

void Deliver(const ServiceControl& control, std::function<void(bool fail)> answer) {
    switch (control.mode) {
        case Answer::NeverAnswer: return;
        case Answer::Delay:
            // A delay of 0 or less becomes 1, the next tick; 3 answers on the third. Delayed
            // answers report success.
            Queue().push_back({std::max(1, control.delayFrames), false, std::move(answer)});
            return;
        default: {
            bool fail = control.failing();
            Engine::MainThread::Post([answer = std::move(answer), fail] { answer(fail); });
        }
    }
}

}  // namespace Platform
