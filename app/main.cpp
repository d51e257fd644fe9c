// panterra: the game's executable. `panterra --help` lists the options.
// Headless (the default) runs frames of a fixed 1/60 s back to back; --window draws in a window, paced to
// the target frame rate, or with --fixed-step one 1/60 s frame per drawn frame, unpaced. --layout-file
// keeps the layout file (what draws, where) for tests and tools; no other run builds it.
// Without --scene it boots through the start-up scene ("boot") into the menu, or with --level straight
// into that level; --seed sets the game's random draws (the same seed and the same taps replay a run).
// SIGINT and SIGTERM ask for a quit: the frame loop ends, the quit event runs (the player's quit save),
// the preferences are flushed and the exit code is 0. A second signal while quitting ends at once.
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "app/LevelOption.h"
#include "app/RestaurantScenes.h"
#include "app/ScriptedPlayer.h"
#include "app/StartController.h"
#include "app/StartScene.h"
#include "app/WindowOptions.h"
#include "data/MenuController.h"
#include "data/gamedata/RestaurantData.h"
#include "data/userdata/Country.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/audio/SdlMixer.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/FrameDriver.h"
#include "engine/render/LayoutFile.h"
#include "engine/render/PlayLog.h"
#include "engine/render/SdlBackend.h"
#include "foundation/core/ServiceLocator.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/BackendSettings.h"
#include "platform/social/LocalFacebook.h"

namespace {
namespace fs = std::filesystem;

// A run of about two days at 60 frames a second; a larger count is a typing slip.
constexpr long kMaxFrames = 10'000'000;

struct Options {
    bool headless = false;
    long frames = -1;  // -1: until a quit is asked for
    std::string dataDir;
    std::string cloudDir;
    std::string socialUser;          // the social stand-in's identity for logins
    std::vector<std::string> level;  // empty, or the restaurant and the level number
    int seed = Engine::Random::kDefaultSeed;
    bool autoplay = false;
    bool verbose = false;
    bool demo = false;       // no options and no display: the scripted player plays New York level 1
    std::string layoutFile;  // empty: none kept
};

// The demo's level, and the frames it may take before it is called off (ten simulated minutes).
constexpr const char* kDemoRestaurant = "DonutTruck";
constexpr const char* kDemoLevel = "1";
constexpr long kDemoFrames = 10 * 60 * 60;

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The demo's folder goes when the run ends, after the world (whose teardown still saves settings).
struct FolderRemovedAtExit {
    std::string path;
    ~FolderRemovedAtExit() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// The demo plays in a fresh folder of its own, so the player's own save is left as it was.
std::string MakeDemoFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
    std::string pattern = (base / "panterra-demo-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// Hands every level of the run to the scripted player. Headless, the run ends with the level; in the
// window the player leaves through the end popup and the menu stays up.
// A window run leaves the level at its end, unless it takes a screenshot (of the end popup, for reviews).
// In the window without --level the player starts the levels from the road, one after another (a
// screenshot is then taken of the road's first start-level popup, or at the frame asked for).
void StartAutoplay(bool headless, bool stay, bool fromRoad, bool& ended) {
    Panterra::App::ScriptedPlayer::Settings settings;
    settings.fromRoad = fromRoad;
    // From the road it always leaves the end popup, to play on.
    settings.atEnd = (headless || stay) && !fromRoad ? Panterra::App::ScriptedPlayer::AtEnd::Stay
                                                     : Panterra::App::ScriptedPlayer::AtEnd::Leave;
    auto* player = Panterra::App::ScriptedPlayer::Create(settings);
    player->onEnd = [headless, &ended](const Panterra::App::ScriptedPlayer::Outcome& outcome) {
        ended = true;
        std::cout << "panterra: " << Panterra::App::ScriptedPlayer::Describe(outcome) << std::endl;
        if (headless) Engine::Application::Quit();
    };
}

// A folder the run may use: one that exists, or one that can be made under an existing folder we may
// write in. Checked before anything is written, so a bad value changes nothing on disk.
std::string CheckFolder(const std::string& value) {
    if (value.empty()) return "needs a folder";
    std::error_code ec;
    fs::path p = fs::absolute(value, ec);
    if (ec) return "'" + value + "' is not a usable path";
    if (fs::exists(p, ec)) {
        if (!fs::is_directory(p, ec)) return "'" + value + "' is a file, not a folder";
        if (::access(p.c_str(), W_OK | X_OK) != 0) return "'" + value + "' cannot be written";
        return {};
    }
    for (fs::path up = p.parent_path(); !up.empty(); up = up.parent_path()) {
        if (fs::exists(up, ec)) {
            if (!fs::is_directory(up, ec)) return "'" + value + "' cannot be made: '" + up.string() + "' is a file";
            if (::access(up.c_str(), W_OK | X_OK) != 0)
                return "'" + value + "' cannot be made: '" + up.string() + "' cannot be written";
            return {};
        }
        if (up == up.parent_path()) break;
    }
    return "'" + value + "' cannot be made";
}

// A file to write whose folder exists (the file itself may not yet).
std::string CheckFileFolder(const std::string& value) {
    std::error_code ec;
    fs::path folder = fs::absolute(value, ec).parent_path();
    if (ec || !fs::is_directory(folder, ec)) return "the folder '" + folder.string() + "' does not exist";
    return {};
}

// A whole number of frames in range, written plainly ("12x", "1e3" and "0x10" are typing slips).
std::string CheckFrameCount(const std::string& value) {
    long n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || ec == std::errc::invalid_argument || end != value.data() + value.size())
        return "'" + value + "' is not a whole number";
    if (ec == std::errc::result_out_of_range || n < 0 || n > kMaxFrames)
        return "'" + value + "' is out of range (0 to " + std::to_string(kMaxFrames) + ")";
    return {};
}

// A level number as --level takes it: a whole number from 0 (the bonus level has none; 0 is refused later
// as an unknown level of every restaurant).
std::string CheckLevelNumber(const std::string& value) {
    int n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 0)
        return "'" + value + "' is not a level number";
    return {};
}

// Makes a checked folder; false (said on one line) when it still cannot be made.
bool MakeFolder(const char* option, const std::string& value) {
    if (value.empty()) return true;
    std::error_code ec;
    fs::create_directories(value, ec);
    if (ec || !fs::is_directory(value)) {
        std::cerr << "panterra: " << option << ": '" << value << "' cannot be made: " << ec.message() << "\n";
        return false;
    }
    return true;
}

// Every option of the executable is declared here, in one place; add new ones here too.
std::unique_ptr<CLI::App> MakeCommandLine(Options& o) {
    auto app = std::make_unique<CLI::App>("Panterra, a cooking and restaurant time-management game.", "panterra");
    const CLI::Validator folder(CheckFolder, "FOLDER", "folder");
    app->add_flag("--headless", o.headless, "Run without a window, frames of 1/60 s back to back (the default)");
    app->add_option("--frames", o.frames, "Stop after this many frames, 0 to 10000000 (default: run until quit)")
        ->check(CLI::Validator(CheckFrameCount, "COUNT", "count"));
    app->add_option("--data-dir", o.dataDir, "This install's data folder (default: under the user's data home)")
        ->check(folder);
    app->add_option("--cloud-dir", o.cloudDir, "The local backend's cloud folder (default: <data folder>/cloud)")
        ->check(folder);
    app->add_option("--social-user", o.socialUser,
                    "The identity of the social stand-in that logins take (default: the first in its file)");
    app->add_option("--level", o.level,
                    "Start that level after start-up, in its restaurant's country (DonutTruck 1, Cafe 41)")
        ->expected(2)
        ->type_name("RESTAURANT LEVEL");
    app->add_option(
        "--seed", o.seed,
        "The seed of the game's random draws (default: " + std::to_string(Engine::Random::kDefaultSeed) + ")");
    app->add_flag("--autoplay", o.autoplay,
                  "Hand the level to the scripted player, which prints the outcome; headless, the run ends with it; in "
                  "the window without --level it starts the levels from the road, one after another");
    app->add_flag("--verbose", o.verbose,
                  "Show every log line on the terminal (default: only warnings, errors and the game's own lines; "
                  "the rest goes to panterra.log in the data folder)");
    app->add_option("--layout-file", o.layoutFile,
                    "Keep the screen rectangles of what draws in this JSON file, for tests and tools")
        ->check(CLI::Validator(CheckFileFolder, "PATH", "path"));
    app->footer(std::string("Window options:\n") + Panterra::App::WindowOptions::Usage());
    return app;
}

std::atomic<int> g_quitSignal{0};
std::atomic<bool> g_quitting{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void OnQuitSignal(int sig) {
    // Only lock-free atomics and _exit here: the frame loop sees the request at its next frame.
    if (g_quitSignal.exchange(sig) != 0 || g_quitting.load()) ::_exit(128 + sig);
}

void InstallSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

// A quit asked for by a signal becomes the game's own quit request.
bool QuitAsked() {
    if (int sig = g_quitSignal.load(); sig != 0 && !Engine::Application::quitRequested()) {
        Engine::Log(std::string("panterra: ") + (sig == SIGINT ? "SIGINT" : "SIGTERM") + " received; quitting");
        Engine::Application::Quit();
    }
    return Engine::Application::quitRequested();
}

// The menu's first level the player has not won yet, in level order; false with `why` when there is none.
bool FirstUnplayedLevel(std::string& restaurant, int& level, std::string& why) {
    auto* menu = FindService<Panterra::Controller::MenuController>();
    if (!menu || !menu->IsDataLoaded()) {
        why = "the country's data are not loaded; give a level with --level RESTAURANT LEVEL";
        return false;
    }
    std::set<int> won;
    for (const auto& r : Panterra::UserData::UserDatabaseController::UserCountryRestaurantData())
        for (const auto& l : r.levels)
            if (l.star > 0) won.insert(l.id);
    bool found = false;
    for (const auto& r : menu->restaurantDatas)
        for (const auto& l : r.levels)
            if (!won.contains(l.level) && (!found || l.level < level)) {
                restaurant = r.type;
                level = l.level;
                found = true;
            }
    if (!found) why = "every level of this country is won; give one with --level RESTAURANT LEVEL";
    return found;
}

// What the start-up goes on to once the country's data are loaded: the menu (nothing to set), or the
// level of --level; an unknown restaurant or level ends the run with code 2. The scripted player
// (--autoplay, the headless demo) takes its level from here too; headless without --level it plays the
// first level not yet won.
void ChooseWhatFollowsStartUp(const Options& o, bool headless, int& exitCode) {
    if (o.level.empty() && o.autoplay && headless) {
        StartController::OnReady([&exitCode] {
            std::string restaurant, why;
            int level = 0;
            if (FirstUnplayedLevel(restaurant, level, why) &&
                Panterra::App::LevelOption::StartLevel(restaurant, level, why)) {
                std::cout << "panterra: --autoplay: playing " << restaurant << " level " << level << std::endl;
                return;
            }
            std::cerr << "panterra: --autoplay: " << why << "\n";
            exitCode = 2;
            Engine::Application::Quit();
        });
        return;
    }
    if (o.level.size() != 2) return;
    StartController::BeforeCountryData(
        [restaurant = o.level[0]] { Panterra::App::LevelOption::EnterCountryOf(restaurant); });
    StartController::OnReady([restaurant = o.level[0], level = std::stoi(o.level[1]), &exitCode] {
        std::string why;
        if (Panterra::App::LevelOption::StartLevel(restaurant, level, why)) return;
        std::cerr << "panterra: --level: " << why << "\n";
        exitCode = 2;
        Engine::Application::Quit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    // The window options are taken out first (they keep their own checks); the rest goes to the one
    // command line. Either refusal stops the run before anything is written.
    std::vector<std::string> raw(argv, argv + argc);
    Panterra::App::WindowOptions window;
    std::string error;
    raw = Panterra::App::WindowOptions::Parse(raw, window, error);
    if (!error.empty()) {
        std::cerr << "panterra: " << error << "\n";
        return 2;
    }
    Options options;
    auto cli = MakeCommandLine(options);
    try {
        std::vector<std::string> rest(raw.rbegin(), raw.rend() - 1);  // CLI11 takes them reversed, no name
        cli->parse(rest);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli->help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "panterra: " << e.what() << " (see panterra --help)\n";
        return 2;
    }
    // No options at all and nowhere to show a window: a demo instead of a silent headless run.
    if (argc == 1 && !HasDisplay()) {
        options.demo = options.autoplay = options.headless = true;
        options.level = {kDemoRestaurant, kDemoLevel};
        options.frames = kDemoFrames;
        options.dataDir = MakeDemoFolder();
        if (options.dataDir.empty()) {
            std::cerr << "panterra: the demo cannot make a folder of its own under the temporary folder\n";
            return 1;
        }
        std::cout << "panterra: no display; playing a demo: the scripted player plays New York level 1 headless"
                  << std::endl;
    }
    if (options.level.size() == 2) {
        if (std::string why = CheckLevelNumber(options.level[1]); !why.empty()) {
            std::cerr << "panterra: --level: " << why << "\n";
            return 2;
        }
        if (!window.scene.empty()) {
            std::cerr << "panterra: --level and --scene exclude each other\n";
            return 2;
        }
        // Checked against the shipped country data before anything is written or a frame runs; the
        // start checks it again against the data the country loads.
        std::string country = Panterra::App::LevelOption::CountryOf(options.level[0]);
        if (country.empty()) country = Panterra::UserData::UserDatabaseController::kFirstCountryName;
        const auto shipped = Panterra::Controller::MenuController::ReadShippedRestaurants(country);
        std::string why;
        if (!shipped.empty() &&
            !Panterra::App::LevelOption::FindLevel(shipped, options.level[0], std::stoi(options.level[1]), why)) {
            std::cerr << "panterra: --level: " << why << "\n";
            return 2;
        }
    }
    if (options.headless && window.window) {
        std::cerr << "panterra: --headless and --window exclude each other\n";
        return 2;
    }
    InstallSignalHandlers();
    // The terminal keeps to the game's own lines, warnings and errors; everything goes to the log file.
    Engine::LogSink::SetEcho(options.verbose, true, true);

    if (!MakeFolder("--data-dir", options.dataDir) || !MakeFolder("--cloud-dir", options.cloudDir)) return 2;
    if (!options.dataDir.empty() && !Engine::Application::SetPersistentDataPath(options.dataDir)) return 2;
    // One game per data folder, held for the run: a second one would save over the first's progress.
    const std::string dataFolder = Engine::Application::persistentDataPath();
    bool busy = false;
    std::string lockError;
    const auto folderLock = Engine::Files::FileLock::Take(fs::path(dataFolder) / "panterra.lock", &busy, &lockError);
    if (busy) {
        std::cerr << "panterra: another game is using " << dataFolder << "\n";
        return 2;
    }
    if (!folderLock.held()) Engine::LogWarning("panterra: the data folder is not locked (" + lockError + ")");
    Platform::Backend::BackendSettings backend;
    backend.cloudDir = options.cloudDir;
    Platform::Backend::Configure(backend);
    Platform::Social::SocialSettings social;
    social.cloudDir = options.cloudDir;
    social.userId = options.socialUser;
    Platform::Social::Configure(social);
    Engine::LogSink::SetFile(Engine::Application::persistentDataPath() + "/panterra.log");

    FolderRemovedAtExit demoFolder{options.demo ? options.dataDir : std::string()};
    Engine::World world;
    Engine::Random::InitState(options.seed);
    Panterra::App::RestaurantScenes::Register();  // the kitchens a level load brings in by name
    if (!options.layoutFile.empty()) Engine::LayoutFile::Enable(fs::absolute(options.layoutFile));
    if (window.window) {
        Engine::WindowSettings settings;
        settings.width = window.width;
        settings.height = window.height;
        settings.showPictureNames = window.showPictureNames;
        auto sdl = Engine::SdlBackend::Open(settings);
        if (!sdl) return 1;
        Engine::RenderBackend::Install(std::move(sdl));
        Engine::SdlMixer::Open();
    }
    int exitCode = 0;
    ChooseWhatFollowsStartUp(options, !window.window, exitCode);
    // A headless run that nothing ends says how to end it, once it runs.
    const bool runsUntilStopped = !window.window && options.frames < 0 && !options.autoplay;
    bool levelEnded = false;
    if (options.autoplay)
        StartAutoplay(!window.window, !window.screenshot.empty(), window.window && options.level.empty(), levelEnded);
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
    driver.mode = !window.window     ? Engine::FrameMode::Headless
                  : window.fixedStep ? Engine::FrameMode::FixedStep
                                     : Engine::FrameMode::RealTime;
    driver.frames = options.frames;
    Engine::FrameDriver::Run(world, driver, [&](long f) {
        QuitAsked();
        if (f == 1) Engine::Log("panterra: running");
        if (f == 1 && runsUntilStopped)
            std::cerr << "panterra: running headless until stopped (Ctrl+C or SIGTERM); --frames N ends it after N "
                         "frames"
                      << std::endl;
        if (options.frames > 0 && f == options.frames - 1) takeShot();
    });
    QuitAsked();                                            // a signal during the last frame is reported too
    if (!StartController::Failure().empty()) exitCode = 1;  // said in the log's one line
    if (options.demo && !levelEnded) {
        std::cout << "panterra: the demo's level did not end within " << kDemoFrames << " frames" << std::endl;
        exitCode = 1;
    }
    g_quitting = true;
    Engine::PlayLog::SetListener(nullptr);
    Engine::Application::RaiseQuit();
    Engine::Log("panterra: the quit event ran");
    Engine::PlayerPrefs::Save();
    Engine::Log("panterra: ran " + std::to_string(Engine::Time::frameCount) + " frames" +
                (window.window ? " (window)" : " (headless)"));
    Engine::RenderBackend::Install(nullptr);
    Engine::SdlMixer::Close();
    return exitCode;
}
