/*
 * Sends an answer, either success or an error text, through one Completions object shared by all
 * callers. The object is made on the first request that is to be answered, and a frame system
 * ticks it from then on.
 */
#include "platform/backend/MainLoopAnswers.h"

#include <memory>
#include <optional>

#include "engine/base/StaticReset.h"
#include "engine/core/World.h"
#include "platform/backend/Completions.h"

namespace Platform::Backend {
namespace {
std::shared_ptr<Completions>& Shared() {
    static std::shared_ptr<Completions> c;
    return c;
}
Engine::StaticReset reset{[] { Shared().reset(); }};
void Tick() {
    // Null until the first request and again after a reset, when there is nothing to tick.
    if (auto& c = Shared()) c->Tick();
}
Engine::FrameSystem tick{Engine::FramePhase::Routines, -100, &Tick};
}  // namespace

void AnswerOnMainLoop(const ResponseControls& controls, std::function<void(const std::string* error)> answer) {
    if (controls.neverAnswer) return;
    auto& c = Shared();
    if (!c) c = std::make_shared<Completions>();
    std::optional<std::string> error;
    // Offline wins when both controls are set.
    if (controls.offline) error = ResponseControls::kOfflineError;
    else if (controls.failing) error = controls.failError;
    auto reply = MakeReply<std::optional<std::string>>(
        *c, controls, [answer = std::move(answer)](const std::optional<std::string>& e) { answer(e ? &*e : nullptr); });
    reply(std::move(error));
}

}  // namespace Platform::Backend
