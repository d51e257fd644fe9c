/*
 * Answers the start-up check by posting the configured status to the main-thread queue, so the
 * caller's callback does not run inside its own call.
 */
#include "data/firebase/BackendDependencies.h"

#include <utility>

#include "engine/base/StaticReset.h"
#include "engine/task/MainThread.h"

namespace Panterra::DataHelper {

namespace {
DependencyStatus g_answer = DependencyStatus::Available;
bool g_neverAnswer = false;
Engine::StaticReset reset{[] {
    g_answer = DependencyStatus::Available;
    g_neverAnswer = false;
}};
}  // namespace

void BackendDependencies::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (g_neverAnswer || !done) return;
    // The status is copied now; a SetAnswer made before the queue drains affects later checks
    // only.
    Engine::MainThread::Post([done = std::move(done), status = g_answer] { done(status); });
}

void BackendDependencies::SetAnswer(DependencyStatus status) { g_answer = status; }
void BackendDependencies::SetNeverAnswer(bool on) { g_neverAnswer = on; }

}  // namespace Panterra::DataHelper
