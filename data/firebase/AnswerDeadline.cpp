/*
 * Keeps the guards behind wrapped completions and counts each one down once per frame. Start adds
 * a guard, Tick takes the frame's unscaled time off it and fires the time-out at zero, and Settle
 * lets only the first of answer and time-out through. An answered guard stays listed until the
 * next Tick removes it, so Pending counts by flag rather than by list size.
 */
#include "data/firebase/AnswerDeadline.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Panterra::DataHelper {

struct AnswerDeadline::Guard {
    float remaining = 0;
    bool settled = false;
    std::function<void()> onTimeout;
};

namespace {
std::vector<std::shared_ptr<AnswerDeadline::Guard>>& Waiting() {
    static std::vector<std::shared_ptr<AnswerDeadline::Guard>> list;
    return list;
}
// A new world drops what the old one waited for; answers still on their way find their guard settled.
Engine::StaticReset reset{[] {
    for (auto& g : Waiting()) {
        g->settled = true;
        g->onTimeout = nullptr;
    }
    Waiting().clear();
    AnswerDeadline::defaultSeconds = 30.0f;
}};
}  // namespace

struct DeadlineFrame {
    static void Tick() { AnswerDeadline::Tick(); }
};
static Engine::FrameSystem deadlineFrame{Engine::FramePhase::Routines, 100, &DeadlineFrame::Tick};

std::shared_ptr<AnswerDeadline::Guard> AnswerDeadline::Start(float seconds, std::function<void()> onTimeout) {
    auto g = std::make_shared<Guard>();
    g->remaining = seconds;
    g->onTimeout = std::move(onTimeout);
    Waiting().push_back(g);
    return g;
}

bool AnswerDeadline::Settle(const std::shared_ptr<Guard>& guard) {
    if (guard->settled) return false;
    guard->settled = true;
    guard->onTimeout = nullptr;
    return true;
}

std::size_t AnswerDeadline::Pending() {
    std::size_t n = 0;
    for (auto& g : Waiting()) n += g->settled ? 0 : 1;
    return n;
}

void AnswerDeadline::Tick() {
    auto& list = Waiting();
    std::vector<std::shared_ptr<Guard>> due;
    for (auto& g : list) {
        if (g->settled) continue;
        g->remaining -= Engine::Time::unscaledDeltaTime;
        if (g->remaining <= 0) due.push_back(g);
    }
    // With 30 seconds and frames of 0.5, the 60th Tick brings remaining to 0 and the guard leaves
    // the list here; due still holds it for firing.
    std::erase_if(list, [](const std::shared_ptr<Guard>& g) { return g->settled || g->remaining <= 0; });
    // Fired after the list is settled: a time-out handler may start new requests.
    for (auto& g : due) {
        // Taken out first because Settle clears onTimeout. Settle then refuses a guard that an
        // earlier handler in this loop has already answered.
        auto fire = std::move(g->onTimeout);
        if (!Settle(g)) continue;
        try {
            if (fire) fire();
        } catch (const std::exception& e) {
            Engine::LogException(e);
        }
    }
}

}  // namespace Panterra::DataHelper
