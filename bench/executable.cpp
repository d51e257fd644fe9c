// The built panterra playing New York's level 1 headless by the scripted player, boot included, as a child
// process (`panterra --headless --level DonutTruck 1 --autoplay`), timed by the wall clock around it;
// beside the same work in this process: the country's data loaded as the boot loads them, the level
// started as the road map starts it, and the scripted player playing it to its end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "tests/app/ScriptedPlayerRig.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The built panterra, or the one PANTERRA_BENCH_EXE names (an earlier build, to compare).
std::string Executable() {
    const char* other = std::getenv("PANTERRA_BENCH_EXE");
    return other && *other ? other : PANTERRA_EXE;
}

// Exit code of panterra run with these arguments, its output thrown away.
int RunPanterra(const std::vector<std::string>& args) {
    std::vector<std::string> all{Executable()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_ExecutableHeadlessLevel(benchmark::State& state) {
    const fs::path base = fs::temp_directory_path() / ("panterra-bench-" + std::to_string(::getpid()));
    int run = 0;
    for (auto _ : state) {
        const fs::path data = base / std::to_string(run++);
        const auto t0 = std::chrono::steady_clock::now();
        const int code = RunPanterra({"--headless", "--level", "DonutTruck", "1", "--autoplay", "--data-dir", data});
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (code != 0) {
            state.SkipWithError("panterra did not play the level to its end");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(base, ec);
}
BENCHMARK(BM_ExecutableHeadlessLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExecutableHeadlessLevel_Baseline(benchmark::State& state) {
    Engine::LogSink::SetEcho(false, false);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto rig = std::make_unique<PlayerKit::TruckRig>();
        const bool ended = rig->Play(PlayerKit::GD::ERestaurant::DonutTruck, 1) && rig->PlayToTheEnd(600);
        rig.reset();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!ended) {
            state.SkipWithError("the level did not end");
            break;
        }
    }
}
BENCHMARK(BM_ExecutableHeadlessLevel_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
