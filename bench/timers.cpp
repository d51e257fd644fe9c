// The cost of one frame with many running countdowns, each with a remaining-time subscriber (a kitchen
// full of trays and machines).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "foundation/timer/Timer.h"

namespace {

void BM_FrameWithRunningTimers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    std::vector<std::unique_ptr<VeloraModule::Timer::Timer>> timers;
    timers.reserve(count);
    float sink = 0;
    for (int i = 0; i < count; ++i) {
        auto t = std::make_unique<VeloraModule::Timer::Timer>();
        t->RemainTimeAsObservable().Subscribe([&sink](float remain) { sink += remain; });
        t->Start(1e9f);  // never finishes during the run
        timers.push_back(std::move(t));
    }
    for (auto _ : state) {
        world.Step();
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["timers"] = count;
}
BENCHMARK(BM_FrameWithRunningTimers)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting and stopping: what a kitchen pays when trays begin and end their cooks.
void BM_StartAndStopTimer(benchmark::State& state) {
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    VeloraModule::Timer::Timer timer;
    float sink = 0;
    timer.RemainTimeAsObservable().Subscribe([&sink](float remain) { sink += remain; });
    for (auto _ : state) {
        timer.Start(5);
        timer.Stop();
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_StartAndStopTimer);

}  // namespace

BENCHMARK_MAIN();
