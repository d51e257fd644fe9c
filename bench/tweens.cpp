// Tween passes with many running sequences against the bare form: an ease evaluated and a value written
// per tween, on the same transforms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

enum class Kind { Move, Punch, Path };

// Move durations run from 1.0 to 1.6 seconds by index, so neighbouring tweens do not loop in the
// same frame: index 8 gives 8 % 7 = 1, hence 1.1. Punch and Path use one length for all.
float DurationOf(Kind kind, int i) {
    return kind == Kind::Move ? 1.0f + (i % 7) * 0.1f : kind == Kind::Punch ? 0.25f : 0.5f;
}

// The returned pointers are borrowed from the created objects, so both callers construct their
// TestWorld before calling this.
std::vector<Transform*> MakeTargets(int count) {
    std::vector<Transform*> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out.push_back(&GameObject::Create("T")->transform());
    return out;
}

// Starts one looping sequence per target. Looping keeps the number of running tweens equal to the
// benchmark's argument, where a quarter-second punch would otherwise soon be over.
void Populate(const std::vector<Transform*>& targets, Kind kind) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Transform* t = targets[i];
        const float d = DurationOf(kind, static_cast<int>(i));
        Tweener tw = kind == Kind::Move    ? Tween::LocalMoveTo(t, {100, 50, 0}, d)
                     : kind == Kind::Punch ? Tween::PunchScale(t, {0.2f, 0.2f, 0}, d, 10, 1)
                                           : Tween::PathTo(t, {{30, 40, 0}, {60, 0, 0}, {90, 40, 0}}, d);
        Tween::Play(std::move(tw))->SetLoops(-1).SetEase(Ease::InOutQuad);
    }
}

// The inverted rate reads as seconds per item: 1000 items over 10 iterations in 0.02 s is 500000
// items a second, shown as 2 microseconds each.
void PerItem(benchmark::State& state, std::int64_t items) {
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TweenPass(benchmark::State& state, Kind kind) {
    TestWorld world;
    Populate(MakeTargets(static_cast<int>(state.range(0))), kind);
    world.Step();  // every sequence has started
    BenchAlloc::PerFrame allocs;
    // Ticks the sequences directly, so the rest of the world's frame stays out of this figure;
    // BM_FrameWithTweens is the one that includes it.
    for (auto _ : state) Sequence::Tick(kFrame, kFrame);
    allocs.Report(state);
    PerItem(state, state.range(0));
}

// The bare form: each tween's clock advanced and looped, its ease evaluated, its value written.
void TweenPassBaseline(benchmark::State& state, Kind kind) {
    // Never stepped here; it only has to exist before the targets are created.
    TestWorld world;
    struct Bare {
        Transform* target;
        Vector3 from;
        float duration;
        float elapsed;
    };
    const auto targets = MakeTargets(static_cast<int>(state.range(0)));
    std::vector<Bare> list;
    list.reserve(targets.size());
    // The start value is the scale for a punch and the position otherwise; the Path case never
    // reads it.
    for (std::size_t i = 0; i < targets.size(); ++i)
        list.push_back({targets[i], kind == Kind::Punch ? targets[i]->localScale : targets[i]->localPosition,
                        DurationOf(kind, static_cast<int>(i)), 0});
    const Vector3 to{100, 50, 0};
    const Vector3 strength{0.2f, 0.2f, 0};
    // One path serves all targets. Its leading origin stands for the start point, which PathTo is
    // not given in Populate.
    CatmullRomPath path({{0, 0, 0}, {30, 40, 0}, {60, 0, 0}, {90, 40, 0}});
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) {
        for (auto& b : list) {
            b.elapsed += kFrame;
            // The remainder keeps the overshoot, so no time is lost at a loop: 0.26 of 0.25
            // seconds becomes 0.01. It also keeps the ratio passed to the ease below 1.
            if (b.elapsed >= b.duration) b.elapsed = std::fmod(b.elapsed, b.duration);
            const float e = EaseValue(Ease::InOutQuad, b.elapsed / b.duration);
            switch (kind) {
                // With a start at the origin, a ratio of 0.25 eases to 0.125 and writes (12.5,
                // 6.25, 0).
                case Kind::Move: b.target->localPosition = b.from + (to - b.from) * e; break;
                case Kind::Punch: b.target->localScale = b.from + Tween::PunchOffset(strength, e, 10, 1); break;
                case Kind::Path: b.target->localPosition = path.PointAt(e); break;
            }
        }
        // Makes the compiler treat the transforms as read, so it cannot drop writes that the next
        // pass overwrites.
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    PerItem(state, state.range(0));
}

void BM_TweenPass_LocalMove(benchmark::State& s) { TweenPass(s, Kind::Move); }
void BM_TweenPass_LocalMove_Baseline(benchmark::State& s) { TweenPassBaseline(s, Kind::Move); }
void BM_TweenPass_PunchScale(benchmark::State& s) { TweenPass(s, Kind::Punch); }
void BM_TweenPass_PunchScale_Baseline(benchmark::State& s) { TweenPassBaseline(s, Kind::Punch); }
void BM_TweenPass_Path(benchmark::State& s) { TweenPass(s, Kind::Path); }
void BM_TweenPass_Path_Baseline(benchmark::State& s) { TweenPassBaseline(s, Kind::Path); }

// A whole frame of the headless loop with the tweens in it.
void BM_FrameWithTweens(benchmark::State& state) {
    TestWorld world;
    Populate(MakeTargets(static_cast<int>(state.range(0))), Kind::Move);
    world.Step();
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) world.Step();
    allocs.Report(state);
    PerItem(state, state.range(0));
}
// Compared with the tween work alone, so the gap to BM_FrameWithTweens includes whatever else a
// world step does.
void BM_FrameWithTweens_Baseline(benchmark::State& s) { TweenPassBaseline(s, Kind::Move); }

}  // namespace

// Begins with an arrow because it continues the expression that BENCHMARK leaves open, giving each
// benchmark and its baseline the same counts and unit.
#define TWEEN_RANGE ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_TweenPass_LocalMove) TWEEN_RANGE;
BENCHMARK(BM_TweenPass_LocalMove_Baseline) TWEEN_RANGE;
BENCHMARK(BM_TweenPass_PunchScale) TWEEN_RANGE;
BENCHMARK(BM_TweenPass_PunchScale_Baseline) TWEEN_RANGE;
BENCHMARK(BM_TweenPass_Path) TWEEN_RANGE;
BENCHMARK(BM_TweenPass_Path_Baseline) TWEEN_RANGE;
BENCHMARK(BM_FrameWithTweens) TWEEN_RANGE;
BENCHMARK(BM_FrameWithTweens_Baseline) TWEEN_RANGE;
BENCHMARK_MAIN();
