// panterra: the game's executable.
//   panterra [--headless] [--frames N] [--data-dir PATH] [--cloud-dir PATH] [--window [--window-size WxH]]
//            [--fixed-step] [--scene NAME] [--screenshot FILE [--until EVENT]]
// Headless (the default) runs frames of a fixed 1/60 s back to back; --window draws in a window, paced to
// the target frame rate, or with --fixed-step one 1/60 s frame per drawn frame.
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/StartScene.h"
#include "app/WindowOptions.h"
#include "engine/audio/SdlMixer.h"
#include "engine/core/Application.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FrameDriver.h"
#include "engine/render/LayoutFile.h"
#include "engine/render/PlayLog.h"
#include "engine/render/SdlBackend.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/BackendSettings.h"

int main(int argc, char** argv) {
    // The window options are checked first: a bad one must stop the run before any folder is made.
    std::vector<std::string> raw(argv, argv + argc);
    Panterra::App::WindowOptions window;
    std::string error;
    raw = Panterra::App::WindowOptions::Parse(raw, window, error);
    if (!error.empty()) {
        std::cerr << "panterra: " << error << "\n";
        return 2;
    }
    std::vector<const char*> rawArgs;
    for (auto& a : raw) rawArgs.push_back(a.c_str());

    bool ok = true;
    auto args = Engine::Application::ApplyCommandLine(static_cast<int>(rawArgs.size()), rawArgs.data(), &ok);
    if (!ok) return 2;
    Platform::Backend::BackendSettings backend;
    args = backend.ApplyCommandLine(args, &ok);
    if (!ok) return 2;
    Platform::Backend::Configure(backend);
    long frames = -1;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--headless") continue;  // the default; WindowOptions refuses it beside --window
        else if (args[i] == "--frames" && i + 1 < args.size()) frames = std::strtol(args[++i].c_str(), nullptr, 10);
        else {
            Engine::LogError("unknown argument: " + args[i]);
            return 2;
        }
    }
    Engine::LogSink::SetFile(Engine::Application::persistentDataPath() + "/panterra.log");

    Engine::World world;
    Engine::LayoutFile::Enable();
    if (window.window) {
        Engine::WindowSettings settings;
        settings.width = window.width;
        settings.height = window.height;
        auto sdl = Engine::SdlBackend::Open(settings);
        if (!sdl) return 1;
        Engine::RenderBackend::Install(std::move(sdl));
        Engine::SdlMixer::Open();
    }
    try {
        if (window.scene.empty()) Engine::SceneManager::LoadNow("boot");
        else Panterra::App::StartScene::Load(window.scene);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("start scene: ") + e.what());
        Engine::RenderBackend::Install(nullptr);
        return 1;
    }

    // The screenshot: when the awaited event is first logged, else at the last frame.
    bool shotTaken = false;
    auto takeShot = [&] {
        if (shotTaken || window.screenshot.empty()) return;
        shotTaken = Engine::RenderBackend::Current().RequestScreenshot(window.screenshot);
    };
    if (!window.until.empty())
        Engine::PlayLog::SetListener([&](std::string_view event) {
            if (event == window.until) takeShot();
        });

    Engine::FrameDriverSettings driver;
    driver.mode = !window.window ? Engine::FrameMode::Headless
                  : window.fixedStep ? Engine::FrameMode::FixedStep
                                     : Engine::FrameMode::RealTime;
    driver.frames = frames;
    Engine::FrameDriver::Run(world, driver, [&](long f) {
        if (frames > 0 && f == frames - 1) takeShot();
    });
    Engine::PlayLog::SetListener(nullptr);
    Engine::Application::RaiseQuit();
    Engine::Log("panterra: the quit event ran");
    Engine::PlayerPrefs::Save();
    Engine::Log("panterra: ran " + std::to_string(Engine::Time::frameCount) + " frames" +
                (window.window ? " (window)" : " (headless)"));
    Engine::RenderBackend::Install(nullptr);
    Engine::SdlMixer::Close();
    return 0;
}
