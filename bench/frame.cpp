// One frame of 10,000 objects with one updating component each.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
struct Spinner : Engine::Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
}  // namespace

static void BM_FrameOf10kUpdates(benchmark::State& state) {
    Engine::World world;
    const int n = 10000;
    for (int i = 0; i < n; ++i) Engine::GameObject::Create("o")->AddComponent<Spinner>();
    world.Step(1.0f / 60);  // Start pass
    for (auto _ : state) world.Step(1.0f / 60);
    state.counters["per_update"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10kUpdates)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
