/*
 * Builds a world on freshly reset statics, lets a test drive it frame by frame, and checks the log
 * while tearing it down. The constructor and destructor put Begin and End around one temporary
 * data folder; Restart runs End and Begin in between, keeping that folder and the clock's time.
 * The log sink is shared state: ExpectLogged and ConsumeLoggedMatching consume records, and
 * CheckLog reports the errors nobody consumed.
 */
#include "engine/testing/TestWorld.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/task/MainThread.h"

namespace Engine {

TestWorld::TestWorld(FixedFrame frame) : frame_(frame) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "panterra-test-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, so tmpl names the folder only
    // after this call.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary data folder");
    dataDir_ = tmpl;
    Begin();
}

TestWorld::~TestWorld() {
    End();
    // With an error code a failed removal is ignored; an exception leaving the destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::Begin() {
    // The reset comes before the setup below, so it cannot undo any of it.
    ResetAllStatics();
    bool verbose = std::getenv("PANTERRA_TEST_VERBOSE") != nullptr;
    LogSink::SetEcho(verbose, verbose, true);
    LogSink::Reset();
    MainThread::BindToCurrentThread();
    world_ = std::make_unique<World>();
    Application::SetPersistentDataPath(dataDir_);
    Clock::UseManual(kStartUtcTicks);
    Clock::SetUtcOffsetMinutes(0);  // local-time tests must not depend on the machine's zone
    Random::InitState(0);
}

namespace {
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

// Inside a GoogleTest test the failure belongs to it; elsewhere (benchmarks) it is only printed.
void ReportFailure(const std::string& text) {
    if (::testing::UnitTest::GetInstance()->current_test_info()) ADD_FAILURE() << text;
    else std::fprintf(stderr, "TestWorld: %s\n", text.c_str());
}
}  // namespace

void TestWorld::ExpectLogged(LogLevel level, std::string_view fragment) {
    if (LogSink::Consume(level, fragment)) return;
    std::string text = "expected a logged " + std::string(LevelName(level)) + " holding \"" + std::string(fragment) +
                       "\", but none was logged (or each was already consumed)";
    auto records = LogSink::Records();
    std::size_t shown = 0;
    for (auto it = records.rbegin(); it != records.rend() && shown < 20; ++it) {
        // Info records are skipped without being counted, so the 20 places go to the newest
        // warnings, errors and exceptions.
        if (it->level == LogLevel::Info) continue;
        text += std::string(shown == 0 ? "; latest warnings and errors:" : "") + "\n  " + LevelName(it->level) + ": " +
                it->message + (it->consumed ? " (consumed)" : "");
        ++shown;
    }
    ReportFailure(text);
}

void TestWorld::CheckLog() {
    auto left = LogSink::UnconsumedErrors();
    if (left.empty()) return;
    // One failure that lists them all, oldest first: the first is usually the cause of the rest.
    std::string text;
    std::size_t shown = 0;
    for (auto& r : left) {
        // With 25 errors left, 20 are listed and the last line says 5 more.
        if (++shown > 20) {
            text += "\n  ... and " + std::to_string(left.size() - 20) + " more";
            break;
        }
        text += std::string(text.empty() ? "" : "\n") + "unexpected logged " + LevelName(r.level) + ": " + r.message;
    }
    ReportFailure(text + "\n  (a test that causes these on purpose says so with TestWorld::ExpectLogged)");
}

void TestWorld::End() {
    if (!world_) return;
    // Destruction comes before the log check, so errors logged while objects go away count too.
    world_->DestroyEverything();
    CheckLog();
    std::size_t left = world_->LiveObjectCount();
    // A leftover object ends the whole process rather than one test, so no later test runs beside
    // it.
    if (left != 0) {
        std::fprintf(stderr, "TestWorld: %zu objects left alive at the end of the test\n", left);
        std::abort();
    }
    world_.reset();
    ResetAllStatics();
}

void TestWorld::Restart() {
    // Read before End and Begin, because Begin sets the clock back to the start date.
    auto ticks = Clock::UtcNowTicks();
    End();
    Begin();
    Clock::UseManual(ticks);
}

void TestWorld::RunFor(float seconds) {
    // The small subtraction absorbs rounding in the division: 0.5 seconds at 1/60 stays 30 frames
    // when the quotient lands a hair above 30, where ceil alone would give 31.
    int frames = static_cast<int>(std::ceil(seconds / frame_.dt - 1e-4f));
    for (int i = 0; i < frames; ++i) Step();
}

bool TestWorld::RunUntil(const std::function<bool()>& pred, float limitSeconds) {
    int frames = static_cast<int>(std::ceil(limitSeconds / frame_.dt));
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        Step();
    }
    // Covers the state after the last step, and is the only check when the limit allows no frames.
    return pred();
}

Scene& TestWorld::LoadScene(const std::string& path, LoadSceneMode mode) {
    std::filesystem::path p = path;
    if (p.is_relative()) p = std::filesystem::path(PANTERRA_SOURCE_DIR) / p;
    return SceneManager::LoadFileNow(p.string(), mode);
}

std::size_t ConsumeLoggedMatching(LogLevel level, const std::string& pattern) {
    const std::regex re(pattern);
    return LogSink::ConsumeAll(level, [&re](std::string_view m) { return std::regex_match(m.begin(), m.end(), re); });
}

}  // namespace Engine
