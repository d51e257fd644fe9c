#include "engine/testing/TestWorld.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/task/MainThread.h"
#include "engine/base/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/base/StaticReset.h"

namespace Engine {

TestWorld::TestWorld(FixedFrame frame) : frame_(frame) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "panterra-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary data folder");
    dataDir_ = tmpl;
    Begin();
}

TestWorld::~TestWorld() {
    End();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::Begin() {
    ResetAllStatics();
    bool verbose = std::getenv("PANTERRA_TEST_VERBOSE") != nullptr;
    LogSink::SetEcho(verbose, verbose);
    LogSink::ClearRecords();
    MainThread::BindToCurrentThread();
    world_ = std::make_unique<World>();
    Application::SetPersistentDataPath(dataDir_);
    Clock::UseManual(kStartUtcTicks);
    Clock::SetUtcOffsetMinutes(0);  // local-time tests must not depend on the machine's zone
    Random::InitState(0);
}

void TestWorld::End() {
    if (!world_) return;
    world_->DestroyEverything();
    std::size_t left = world_->LiveObjectCount();
    if (left != 0) {
        std::fprintf(stderr, "TestWorld: %zu objects left alive at the end of the test\n", left);
        std::abort();
    }
    world_.reset();
    ResetAllStatics();
}

void TestWorld::Restart() {
    auto ticks = Clock::UtcNowTicks();
    End();
    Begin();
    Clock::UseManual(ticks);
}

void TestWorld::RunFor(float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / frame_.dt - 1e-4f));
    for (int i = 0; i < frames; ++i) Step();
}

bool TestWorld::RunUntil(const std::function<bool()>& pred, float limitSeconds) {
    int frames = static_cast<int>(std::ceil(limitSeconds / frame_.dt));
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

Scene& TestWorld::LoadScene(const std::string& path, LoadSceneMode mode) {
    std::filesystem::path p = path;
    if (p.is_relative()) p = std::filesystem::path(PANTERRA_SOURCE_DIR) / p;
    return SceneManager::LoadFileNow(p.string(), mode);
}

}  // namespace Engine
