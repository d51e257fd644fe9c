// The cost of one tween pass with 10,000 running sequences.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Sequence.h"

using namespace Engine;

namespace {

enum class Kind { Move, Punch, Path };

void Populate(int count, Kind kind) {
    for (int i = 0; i < count; ++i) {
        Transform* t = &GameObject::Create("T")->transform();
        Tweener tw = kind == Kind::Move    ? Tween::LocalMoveTo(t, {100, 50, 0}, 1.0f + (i % 7) * 0.1f)
                     : kind == Kind::Punch ? Tween::PunchScale(t, {0.2f, 0.2f, 0}, 0.25f, 10, 1)
                                           : Tween::PathTo(t, {{30, 40, 0}, {60, 0, 0}, {90, 40, 0}}, 0.5f);
        Tween::Play(std::move(tw))->SetLoops(-1).SetEase(Ease::InOutQuad);
    }
}

void TweenPass(benchmark::State& state, Kind kind) {
    TestWorld world;
    Populate(static_cast<int>(state.range(0)), kind);
    world.Step();  // every sequence has started
    for (auto _ : state) Sequence::Tick(1.0f / 60, 1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TweenPass_LocalMove(benchmark::State& s) { TweenPass(s, Kind::Move); }
void BM_TweenPass_PunchScale(benchmark::State& s) { TweenPass(s, Kind::Punch); }
void BM_TweenPass_Path(benchmark::State& s) { TweenPass(s, Kind::Path); }

// A whole frame of the headless loop with the tweens in it.
void BM_FrameWithTweens(benchmark::State& state) {
    TestWorld world;
    Populate(static_cast<int>(state.range(0)), Kind::Move);
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_TweenPass_LocalMove)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenPass_PunchScale)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenPass_Path)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
