// 200 reward icons in flight at once (burst, hang, flight to a counter, arrival) over the 1.7 s of one
// flight, beside the bare frame loop of the same number of empty frames in the same world.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "map/RewardFlight.h"

namespace {

constexpr int kIcons = 200;
constexpr int kFrames = 110;  // 0.5 + 0.6 + 0.5 + 0.6 s at 60 frames a second, and a little over

struct Scene {
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    Engine::GameObject* content = nullptr;
    Engine::GameObject* target = nullptr;
    Scene() {
        Engine::LogSink::SetEcho(false, false);
        content = Engine::GameObject::Create("Icons");
        content->AddComponent<Engine::RectTransform>();
        target = Engine::GameObject::Create("Counter");
        target->transform().SetPosition({300, 800, 0});
    }
};

void BM_RewardFlight200Icons(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        std::vector<RewardFlight::Icon> icons(kIcons, {"coin", Engine::Ref<Engine::GameObject>(s.target)});
        Engine::Run(
            RewardFlight::Fly(Engine::Prefab{"prefabs/CollectItem"}, s.content, {0, 0, 0}, std::move(icons), false),
            s.content);
        s.world.Steps(kFrames);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_RewardFlight200Icons)->Unit(benchmark::kMillisecond);

void BM_RewardFlight200Icons_Baseline(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.world.Steps(kFrames);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_RewardFlight200Icons_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
