#include "engine/render/FrameDriver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/task/Task.h"

namespace Engine::FrameDriver {

long Run(World& world, const FrameDriverSettings& settings, const std::function<void(long)>& beforeFrame) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long f = 0;
    for (; (settings.frames < 0 || f < settings.frames) && !Application::quitRequested(); ++f) {
        if (beforeFrame) beforeFrame(f);
        // A worker's result resumes in the first frame after it finished; waiting here makes that the
        // next frame, however long the worker took.
        if (settings.mode != FrameMode::RealTime) WaitForWorkers();
        switch (settings.mode) {
            case FrameMode::Headless: world.Step(settings.fixedFrame); break;
            // One nominal frame per drawn frame, as fast as the frames draw: no wait for the wall clock.
            case FrameMode::FixedStep: world.Step(settings.fixedFrame); break;
            case FrameMode::RealTime: {
                auto target = std::chrono::duration<double>(1.0 / std::max(1, Application::targetFrameRate()));
                std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(target));
                auto now = Clock::now();
                float dt = std::min(std::chrono::duration<float>(now - last).count(), Time::maximumDeltaTime);
                last = now;
                world.Step(dt);
                break;
            }
        }
    }
    return f;
}

}  // namespace Engine::FrameDriver
