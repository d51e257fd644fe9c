#pragma once
// A fresh engine for one test: every class-wide static reset, a new world, the data folder in a new temp
// directory, a manual clock at a fixed date, the random generator at a fixed seed. Frames have a fixed
// length and never wait for the wall clock.
//
// The log is part of what a test checks: the frame loop only logs what a component throws, so every error
// or exception logged while the world lives fails the test that owns it, unless the test consumed it
// with ExpectLogged. Test worlds link into test programs only (they report through GoogleTest).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace Engine {

struct FixedFrame {
    float dt = 1.0f / 60;
};

class TestWorld {
public:
    // 2026-03-02 10:00:00 UTC.
    static constexpr long long kStartUtcTicks = 639080424000000000LL;

    explicit TestWorld(FixedFrame frame = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    World& world() { return *world_; }
    float frameTime() const { return frame_.dt; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void Step() { world_->Step(frame_.dt); }
    void Step(float dt) { world_->Step(dt); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Enough whole frames to cover `seconds` of frame time.
    void RunFor(float seconds);
    // Steps until pred holds (checked after each frame); false when `limitSeconds` pass first.
    bool RunUntil(const std::function<bool()>& pred, float limitSeconds = 10);

    // Loads a scene asset by file path (relative paths are from the source tree), at once.
    Scene& LoadScene(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);

    // Consumes the oldest logged record of this level holding `fragment`, for a test that causes it on
    // purpose; the test fails (listing what was logged) when none matches. Call it after the cause.
    void ExpectLogged(LogLevel level, std::string_view fragment);

    // Simulates a restart of the game on the same data folder: the world and every class-wide static are
    // rebuilt, files stay.
    void Restart();

private:
    void Begin();
    void End();
    void CheckLog();
    FixedFrame frame_;
    std::unique_ptr<World> world_;
    std::filesystem::path dataDir_;
};

// Consumes every unconsumed record of this level whose whole text matches the regular expression; how many
// there were. Out of line, so a test header calling it does not instantiate the regular expression library.
std::size_t ConsumeLoggedMatching(LogLevel level, const std::string& pattern);

}  // namespace Engine
