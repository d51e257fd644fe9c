#pragma once
// Helpers of the window tests: the game as a child process, the layout and play-log files it keeps, the
// real pointer and keyboard through xdotool, and the window manager's close request sent by hand (with no
// window manager running, nobody else sends it).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Math.h"

namespace WindowTestKit {

// A child process of the game's executable with these arguments; stdout and stderr go to `output`.
struct Child {
    int pid = -1;
    // The exit code, or -1 when it did not end in time (it is then killed).
    int Wait(double seconds);
    Child() = default;
    Child(Child&& o) noexcept : pid(o.pid) { o.pid = -1; }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();
};
Child Start(const std::vector<std::string>& args, const std::filesystem::path& output, bool withDisplay = true);
// Runs to the end; the exit code, the output in `out`.
int RunGame(const std::vector<std::string>& args, std::string* out = nullptr, bool withDisplay = true,
            double seconds = 60);

// Waits (polling the real clock) until pred holds; false after `seconds`.
bool WaitFor(const std::function<bool()>& pred, double seconds);

// A shell command's exit code (xdotool runs through it).
int Sh(const std::string& command);

// The game's layout file: an object's rectangle ([x, y, w, h] in its unit).
std::optional<Engine::Json> ReadJsonFile(const std::filesystem::path& file);
std::optional<Engine::Rect> RectOf(const Engine::Json& layout, const std::string& path);
Engine::Vector2 CentreOf(Engine::Rect r);
// The play log's events, in order.
std::vector<Engine::Json> PlayLogOf(const std::filesystem::path& dataDir);
bool Logged(const std::filesystem::path& dataDir, const std::string& event, std::string* objectPath = nullptr);

// Sends WM_DELETE_WINDOW to the top-level window with this title; false when there is none.
bool SendCloseRequest(const std::string& title);

std::filesystem::path FreshDir(const std::string& name);

// A PNG the game wrote, read as RGBA; `s` is null when it cannot be read.
struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::filesystem::path& file);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    std::uint32_t Rgb(int x, int y) const;  // 0xRRGGBB
    // The distinct colours inside a rectangle (clipped to the picture).
    std::size_t Colours(Engine::Rect r) const;
};

// "x y" for xdotool.
std::string At(Engine::Vector2 p);

}  // namespace WindowTestKit
