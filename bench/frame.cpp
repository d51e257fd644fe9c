// Frames of the engine loop against the same work done bare: a vector of objects with a virtual Update.
// Also what components without Update add to a frame, and creating then destroying many siblings.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Spinner : Engine::Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

// A component with no per-frame work, as most components of a scene are.
struct Idle : Engine::Component {
    float value = 0;
};

void PerItem(benchmark::State& state, std::int64_t items) {
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// The bare form of an updating component: one virtual call on one heap object. Outside the unnamed
// namespace and not final, so that the compiler cannot prove the only override and turn the loop into
// plain float additions: the engine's pass makes a real virtual call, and so must this one.
namespace FrameBench {
struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
struct BareSpinner : BareBase {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
}  // namespace FrameBench

namespace {
using FrameBench::BareBase;
using FrameBench::BareSpinner;

void RunBare(std::vector<std::unique_ptr<BareBase>>& list) {
    for (auto& p : list) p->Update();
}

}  // namespace

// ---- updating components --------------------------------------------------------------------------

static void BM_FrameUpdates(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::World world;
    for (int i = 0; i < n; ++i) Engine::GameObject::Create("o")->AddComponent<Spinner>();
    world.Step(kFrame);  // the Start pass
    world.Step(kFrame);
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) world.Step(kFrame);
    allocs.Report(state);
    PerItem(state, n);
}
BENCHMARK(BM_FrameUpdates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_FrameUpdates_Baseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<BareBase>> list;
    for (int i = 0; i < n; ++i) list.push_back(std::make_unique<BareSpinner>());
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) {
        RunBare(list);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    PerItem(state, n);
}
BENCHMARK(BM_FrameUpdates_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- components without Update ------------------------------------------------------------------
// 100 updating components and range(0) idle ones: the idle ones should cost (nearly) nothing.

static void BM_FrameOf100UpdatesWithIdle(benchmark::State& state) {
    const int idle = static_cast<int>(state.range(0));
    Engine::World world;
    for (int i = 0; i < 100; ++i) Engine::GameObject::Create("o")->AddComponent<Spinner>();
    for (int i = 0; i < idle; ++i) Engine::GameObject::Create("i")->AddComponent<Idle>();
    world.Step(kFrame);
    world.Step(kFrame);
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) world.Step(kFrame);
    allocs.Report(state);
    state.counters["idle_components"] = idle;
}
BENCHMARK(BM_FrameOf100UpdatesWithIdle)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_FrameOf100UpdatesWithIdle_Baseline(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> list;
    for (int i = 0; i < 100; ++i) list.push_back(std::make_unique<BareSpinner>());
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) {
        RunBare(list);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    state.counters["idle_components"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameOf100UpdatesWithIdle_Baseline)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// ---- mass destroy -------------------------------------------------------------------------------
// range(0) siblings under one parent, each destroyed on its own, freed by the end-of-frame pass.

static void BM_CreateThenDestroySiblings(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::World world;
    for (auto _ : state) {
        auto* parent = Engine::GameObject::Create("Parent");
        std::vector<Engine::GameObject*> children;
        children.reserve(n);
        for (int i = 0; i < n; ++i) children.push_back(Engine::GameObject::Create("c", parent));
        for (auto* c : children) Engine::Destroy(c);
        world.Step(kFrame);
        Engine::Destroy(parent);
        world.Step(kFrame);
    }
    PerItem(state, n);
}
BENCHMARK(BM_CreateThenDestroySiblings)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

namespace {
struct BareNode {
    std::string name;
    BareNode* parent = nullptr;
    std::vector<std::unique_ptr<BareNode>> children;
    std::vector<std::unique_ptr<BareBase>> components;
    explicit BareNode(std::string n, BareNode* p = nullptr) : name(std::move(n)), parent(p) {}
};

// The bare form of the same work on nodes of type Node (a BareNode or larger).
template <class Node>
void CreateThenDestroyBare(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto parent = std::make_unique<Node>("Parent");
        std::vector<std::unique_ptr<Node>> children;
        children.reserve(n);
        for (int i = 0; i < n; ++i) children.push_back(std::make_unique<Node>("c", parent.get()));
        // Marked one by one, then freed in one sweep that keeps the order of what is left.
        std::vector<bool> dead(children.size(), true);
        std::size_t out = 0;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!dead[i]) children[out++] = std::move(children[i]);
        children.resize(out);
        parent.reset();
        benchmark::ClobberMemory();
    }
    PerItem(state, n);
}

// A bare node as large as a game object is, every line of it written when it is made: the same work, at
// the engine's size in memory.
struct SizedBareNode : BareNode {
    static constexpr std::size_t kPad = sizeof(Engine::GameObject) > sizeof(BareNode)
                                            ? sizeof(Engine::GameObject) - sizeof(BareNode)
                                            : 1;
    std::byte pad[kPad]{};
    using BareNode::BareNode;
};
}  // namespace

static void BM_CreateThenDestroySiblings_Baseline(benchmark::State& state) { CreateThenDestroyBare<BareNode>(state); }
BENCHMARK(BM_CreateThenDestroySiblings_Baseline)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The bare form again, with nodes as large as game objects: how the same bare work grows per object from
// 5,000 to 100,000 once its nodes take the engine's room in memory.
static void BM_CreateThenDestroySiblings_Baseline_SameBytes(benchmark::State& state) {
    CreateThenDestroyBare<SizedBareNode>(state);
    state.counters["node_bytes"] = static_cast<double>(sizeof(SizedBareNode));
}
BENCHMARK(BM_CreateThenDestroySiblings_Baseline_SameBytes)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// ---- teardown -----------------------------------------------------------------------------------
// A world of range(0) root objects made and torn down.

static void BM_TeardownOfRoots(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Engine::World world;
        for (int i = 0; i < n; ++i) Engine::GameObject::Create("r")->AddComponent<Idle>();
    }
    PerItem(state, n);
}
BENCHMARK(BM_TeardownOfRoots)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_TeardownOfRoots_Baseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<std::unique_ptr<BareNode>> roots;
        for (int i = 0; i < n; ++i) {
            roots.push_back(std::make_unique<BareNode>("r"));
            roots.back()->components.push_back(std::make_unique<BareSpinner>());
        }
        roots.clear();
        benchmark::ClobberMemory();
    }
    PerItem(state, n);
}
BENCHMARK(BM_TeardownOfRoots_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- component look-ups ---------------------------------------------------------------------------

namespace FrameBench {
// Twenty component types, so that a look-up of the last one passes over nineteen others.
template <int N>
struct Part : Engine::Component {
    int value = N;
};
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 0;
};
}  // namespace FrameBench

namespace {
constexpr int kParts = 20;
constexpr int kLookUps = 10000;

template <int... N>
void AddParts(Engine::GameObject& g, std::integer_sequence<int, N...>) {
    (g.AddComponent<FrameBench::Part<N>>(), ...);
}
}  // namespace

static void BM_GetComponentOfTwentyParts(benchmark::State& state) {
    Engine::World world;
    Engine::GameObject* g = Engine::GameObject::Create("o");
    AddParts(*g, std::make_integer_sequence<int, kParts>{});
    for (auto _ : state)
        for (int i = 0; i < kLookUps; ++i) {
            // As on the bare side: memory may have changed, so each look-up walks the parts again.
            benchmark::ClobberMemory();
            auto* part = g->GetComponent<FrameBench::Part<kParts - 1>>();
            benchmark::DoNotOptimize(part);
        }
    state.SetItemsProcessed(state.iterations() * kLookUps);
}
BENCHMARK(BM_GetComponentOfTwentyParts)->Unit(benchmark::kMicrosecond);

// The bare form: the same walk over twenty heap objects, comparing a type tag.
static void BM_GetComponentOfTwentyParts_Baseline(benchmark::State& state) {
    std::vector<std::unique_ptr<FrameBench::Tagged>> parts;
    for (int i = 0; i < kParts; ++i) {
        parts.push_back(std::make_unique<FrameBench::Tagged>());
        parts.back()->tag = i;
    }
    int wanted = kParts - 1;
    for (auto _ : state)
        for (int i = 0; i < kLookUps; ++i) {
            // Without these the compiler may hoist the unchanging search out of the loop, and the figure
            // measures nothing: the tag and the parts are re-read for each look-up, as the engine's are.
            benchmark::ClobberMemory();
            benchmark::DoNotOptimize(wanted);
            FrameBench::Tagged* found = nullptr;
            for (auto& p : parts)
                if (p->tag == wanted) {
                    found = p.get();
                    break;
                }
            benchmark::DoNotOptimize(found);
        }
    state.SetItemsProcessed(state.iterations() * kLookUps);
}
BENCHMARK(BM_GetComponentOfTwentyParts_Baseline)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
