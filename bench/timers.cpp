// Frames with many running countdowns, each with a remaining-time subscriber (a kitchen full of trays and
// machines), against the bare form: a float decremented and a std::function called for each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/testing/TestWorld.h"
#include "foundation/timer/Timer.h"

namespace {

constexpr float kFrame = 1.0f / 60;

void PerItem(benchmark::State& state, std::int64_t items) {
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

using Timers = std::vector<std::unique_ptr<VeloraModule::Timer::Timer>>;

// Adds `count` running timers, each heard for its remaining time into `sink`.
void StartTimers(Timers& timers, int count, float& sink) {
    for (int i = 0; i < count; ++i) {
        auto t = std::make_unique<VeloraModule::Timer::Timer>();
        t->RemainTimeAsObservable().Subscribe([&sink](float remain) { sink += remain; });
        t->Start(1e9f);  // never finishes during the run
        timers.push_back(std::move(t));
    }
}

void BM_FrameWithRunningTimers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::TestWorld world{Engine::FixedFrame{kFrame}};
    Timers timers;
    timers.reserve(count);
    float sink = 0;
    const BenchAlloc::Snapshot before = BenchAlloc::Now();
    StartTimers(timers, count, sink);
    const BenchAlloc::Snapshot after = BenchAlloc::Now();
    world.Step();
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) {
        world.Step();
        benchmark::DoNotOptimize(sink);
    }
    allocs.Report(state);
    PerItem(state, count);
    // What one running timer with its subscriber holds on the heap (the list of timers aside).
    const double perTimer = count ? 1.0 / count : 0;
    state.counters["bytes_per_timer"] = static_cast<double>(after.live - before.live) * perTimer;
    state.counters["allocs_per_timer"] = static_cast<double>(after.count - before.count) * perTimer;
}
BENCHMARK(BM_FrameWithRunningTimers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// How far apart consecutive timers made as above lie in memory: a timer, its time property's subject and
// its subscriber, as the allocator places them one after the other (the median gap, in bytes).
std::size_t TimerStride() {
    Engine::TestWorld world{Engine::FixedFrame{kFrame}};
    Timers timers;
    float sink = 0;
    StartTimers(timers, 65, sink);
    std::vector<std::size_t> gaps;
    for (std::size_t i = 1; i < timers.size(); ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(timers[i - 1].get());
        const auto b = reinterpret_cast<std::uintptr_t>(timers[i].get());
        gaps.push_back(a < b ? b - a : a - b);
    }
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return gaps[gaps.size() / 2];
}

// The bare form of a running timer: a float counted down and its subscriber called with what remains.
struct BareClock {
    float remaining;
    std::function<void(float)> onRemain;

    void Tick() {
        remaining -= kFrame;
        onRemain(remaining <= 0 ? 0.0f : remaining);
    }
};

// The bare form: what each timer must do in a frame.
void BM_FrameWithRunningTimers_Baseline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<BareClock> clocks;
    clocks.reserve(count);
    float sink = 0;
    for (int i = 0; i < count; ++i) clocks.push_back({1e9f, [&sink](float remain) { sink += remain; }});
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) {
        for (auto& c : clocks) c.Tick();
        benchmark::DoNotOptimize(sink);
    }
    allocs.Report(state);
    PerItem(state, count);
}
BENCHMARK(BM_FrameWithRunningTimers_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The bare form again, with each clock in a record as large as a running timer and what it holds lie in
// memory (TimerStride), every cache line of it read once a frame as a timer's frame reads its own. The
// essential work is the same; what grows with the count is only what memory costs once the records
// outgrow the caches, which the per-item figure of the timers carries as well.
void BM_FrameWithRunningTimers_Baseline_SameBytes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr std::size_t kLine = 64;
    const std::size_t stride = std::max(kLine, (TimerStride() + kLine - 1) / kLine * kLine);
    static_assert(sizeof(BareClock) <= kLine);
    struct alignas(kLine) Line {
        std::byte bytes[kLine];
    };
    std::vector<Line> memory(stride / kLine * static_cast<std::size_t>(count));
    std::byte* base = memory.front().bytes;
    float sink = 0;
    for (int i = 0; i < count; ++i) new (base + stride * i) BareClock{1e9f, [&sink](float remain) { sink += remain; }};
    std::uint8_t lines = 0;
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            std::byte* record = base + stride * i;
            std::launder(reinterpret_cast<BareClock*>(record))->Tick();
            for (std::size_t at = kLine; at < stride; at += kLine) lines += std::to_integer<std::uint8_t>(record[at]);
        }
        benchmark::DoNotOptimize(sink);
        benchmark::DoNotOptimize(lines);
    }
    allocs.Report(state);
    PerItem(state, count);
    state.counters["record_bytes"] = static_cast<double>(stride);
    for (int i = 0; i < count; ++i) std::launder(reinterpret_cast<BareClock*>(base + stride * i))->~BareClock();
}
BENCHMARK(BM_FrameWithRunningTimers_Baseline_SameBytes)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Starting and stopping: what a kitchen pays when trays begin and end their cooks.
void BM_StartAndStopTimer(benchmark::State& state) {
    Engine::TestWorld world{Engine::FixedFrame{kFrame}};
    VeloraModule::Timer::Timer timer;
    float sink = 0;
    timer.RemainTimeAsObservable().Subscribe([&sink](float remain) { sink += remain; });
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) {
        timer.Start(5);
        timer.Stop();
        benchmark::DoNotOptimize(sink);
    }
    allocs.Report(state);
}
BENCHMARK(BM_StartAndStopTimer);

// The bare form of a start and a stop: the clock set, its subscriber told the full time.
void BM_StartAndStopTimer_Baseline(benchmark::State& state) {
    float remaining = 0;
    bool running = false;
    float sink = 0;
    std::function<void(float)> onRemain = [&sink](float remain) { sink += remain; };
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) {
        remaining = 5;
        running = true;
        onRemain(remaining);
        running = false;
        benchmark::DoNotOptimize(running);
        benchmark::DoNotOptimize(sink);
    }
    allocs.Report(state);
}
BENCHMARK(BM_StartAndStopTimer_Baseline);

}  // namespace

BENCHMARK_MAIN();
