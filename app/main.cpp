// panterra: the game's executable.
//   panterra [--headless] [--frames N] [--data-dir PATH] [--cloud-dir PATH]
// Headless runs frames of a fixed 1/60 s back to back; otherwise frames are paced to the target frame rate.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/BackendSettings.h"

int main(int argc, char** argv) {
    bool ok = true;
    auto args = Engine::Application::ApplyCommandLine(argc, argv, &ok);
    if (!ok) return 2;
    Platform::Backend::BackendSettings backend;
    args = backend.ApplyCommandLine(args, &ok);
    if (!ok) return 2;
    Platform::Backend::Configure(backend);
    bool headless = false;
    long frames = -1;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--headless") headless = true;
        else if (args[i] == "--frames" && i + 1 < args.size()) frames = std::strtol(args[++i].c_str(), nullptr, 10);
        else {
            Engine::LogError("unknown argument: " + args[i]);
            return 2;
        }
    }
    Engine::LogSink::SetFile(Engine::Application::persistentDataPath() + "/panterra.log");

    Engine::World world;
    try {
        Engine::SceneManager::LoadNow("boot");
    } catch (const std::exception& e) {
        Engine::LogError(std::string("boot scene: ") + e.what());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long f = 0; (frames < 0 || f < frames) && !Engine::Application::quitRequested(); ++f) {
        if (headless) {
            world.Step(1.0f / 60);
            continue;
        }
        auto target = std::chrono::duration<double>(1.0 / std::max(1, Engine::Application::targetFrameRate()));
        std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(target));
        auto now = Clock::now();
        float dt = std::min(std::chrono::duration<float>(now - last).count(), Engine::Time::maximumDeltaTime);
        last = now;
        world.Step(dt);
    }
    Engine::Application::RaiseQuit();
    Engine::PlayerPrefs::Save();
    Engine::Log("panterra: ran " + std::to_string(Engine::Time::frameCount) + " frames" + (headless ? " (headless)" : ""));
    return 0;
}
