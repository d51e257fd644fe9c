// The executable's frame loop: a worker's result resumes in the frame right after the one it started in,
// however slow its thread, so a run's frame numbers never depend on the machine's load.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Time.h"
#include "engine/render/FrameDriver.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace Engine;

Task<> AwaitSlowWorker(int* resumedIn) {
    co_await RunOnWorker([] {
        // Longer than many back-to-back headless frames.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
        while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
    });
    *resumedIn = Time::frameCount;
}

}  // namespace

TEST(FrameDriver, HeadlessAndFixedStepFramesWaitForARunningWorker) {
    for (FrameMode mode : {FrameMode::Headless, FrameMode::FixedStep}) {
        TestWorld world;
        int resumedIn = -1, startedIn = -1;
        FrameDriverSettings settings;
        settings.mode = mode;
        settings.frames = 40;
        FrameDriver::Run(world.world(), settings, [&](long f) {
            if (f != 5) return;
            Engine::Run(AwaitSlowWorker(&resumedIn));
            startedIn = Time::frameCount;
        });
        ASSERT_GE(startedIn, 0);
        EXPECT_EQ(resumedIn, startedIn + 1) << "mode " << static_cast<int>(mode);
    }
}
