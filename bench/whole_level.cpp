// A whole New York level played headless by the scripted player, from the level's start to its win or lose
// popup, as simulated seconds per wall-clock second; beside the bare frame loop of an empty world running
// the same number of frames. Levels 1 (the donut truck) and 71 (the steak grill truck), and Paris's level
// 81 (fine dining), whose argument is 81 + kParis since levels are numbered within their country.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "tests/app/ScriptedPlayerRig.h"

namespace {

using namespace PlayerKit;

constexpr float kFrame = 1.0f / 60;
constexpr float kLimitSeconds = 600;

constexpr int kParis = 1000;  // added to a Paris level's number in the benchmark's argument

GD::ERestaurant TruckOf(int level) {
    if (level > kParis) return GD::ERestaurant::FineDining;
    return level >= 71 ? GD::ERestaurant::SteakGrillTruck : GD::ERestaurant::DonutTruck;
}

// Frames each level took in its last run, for the baseline to run as many.
std::map<int, long>& FramesOf() {
    static std::map<int, long> frames;
    return frames;
}

void BM_WholeLevelByTheScriptedPlayer(benchmark::State& state) {
    Engine::LogSink::SetEcho(false, false);
    const int level = static_cast<int>(state.range(0));
    double simulated = 0;
    long frames = 0;
    std::vector<double> frameNs;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<TruckRig>(level > kParis ? "Paris" : "NewYork");
        if (!rig->Play(TruckOf(level), level > kParis ? level - kParis : level)) {
            state.SkipWithError("the level did not start");
            return;
        }
        const long before = Engine::Time::frameCount;
        state.ResumeTiming();
        // Frame by frame, as PlayToTheEnd steps, each frame's wall time kept for the spread of frame costs.
        bool ended = false;
        for (long f = 0; f < static_cast<long>(kLimitSeconds / kFrame) && !ended; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            rig->kit.world.Step();
            frameNs.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
            ended = rig->player->outcome().ended;
        }
        state.PauseTiming();
        if (!ended) {
            state.SkipWithError("the level did not end");
            return;
        }
        frames = Engine::Time::frameCount - before;
        simulated += frames * kFrame;
        rig.reset();
        state.ResumeTiming();
    }
    FramesOf()[level] = frames;
    state.counters["frames"] = static_cast<double>(frames);
    // The costliest frames against the usual one: the 99.9th percentile of the frame times over the median.
    std::sort(frameNs.begin(), frameNs.end());
    if (!frameNs.empty()) {
        const double median = frameNs[frameNs.size() / 2];
        const double p999 = frameNs[std::min(frameNs.size() - 1, frameNs.size() * 999 / 1000)];
        state.counters["p999_over_median"] = median > 0 ? p999 / median : 0;
        state.counters["median_frame_us"] = median / 1000;
    }
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelByTheScriptedPlayer)
    ->Arg(1)
    ->Arg(71)
    ->Arg(kParis + 81)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_WholeLevelByTheScriptedPlayer_Baseline(benchmark::State& state) {
    Engine::LogSink::SetEcho(false, false);
    const int level = static_cast<int>(state.range(0));
    const long frames = FramesOf().count(level) ? FramesOf()[level] : 0;
    if (frames == 0) {
        state.SkipWithError("run the level's own benchmark first");
        return;
    }
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Engine::TestWorld>(Engine::FixedFrame{kFrame});
        state.ResumeTiming();
        world->Steps(static_cast<int>(frames));
        state.PauseTiming();
        simulated += frames * kFrame;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelByTheScriptedPlayer_Baseline)
    ->Arg(1)
    ->Arg(71)
    ->Arg(kParis + 81)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
