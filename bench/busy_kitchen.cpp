// One frame of a busy kitchen: 12 machines, 30 trays cooking or burning, 4 customers waiting.
// Beside it, the same frame's essential work done bare: a virtual call for each updating component of the
// kitchen, and flat arrays for its clocks (a float and a callback each) and the customers' waits.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/AllocCounter.h"

#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "kitchen/food/FoodCook.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/tray/TrayCook.h"
#include "level/BoosterController.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"

static void BM_BusyKitchenFrame(benchmark::State& state) {
    Engine::LogSink::SetEcho(false, false);
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    auto* services = Engine::GameObject::Create("Services");
    services->AddComponent<BoosterController>();
    auto* gameplay = Engine::GameObject::Create("Gameplay");
    gameplay->AddComponent<Panterra::Controller::GameplayController>();
    auto* customers = gameplay->AddComponent<CustomerController>();
    for (int c = 0; c < 4; ++c) {
        auto* customer = Engine::GameObject::Create("Customer")->AddComponent<Customer>();
        customer->_waitTimeLeft = 10.0f + c;
        Panterra::GameData::ProductData item;
        item.elements = {"BurgerBuns", "Burgers"};
        customer->FoodOrder.push_back(item);
        customers->ListStandingCustomer.Add(customer);
    }
    std::vector<TrayCook*> trays;
    for (int m = 0; m < 12; ++m) {
        auto* machine = Engine::GameObject::Create("Machine")->AddComponent<Brasswick::Panterra::Core::Machine::Machine>();
        for (int t = 0; t < 3; ++t) {
            auto* trayObject = Engine::GameObject::Create("Tray");
            trayObject->transform().SetParent(&machine->transform(), false);
            auto* tray = trayObject->AddComponent<TrayCook>();
            tray->Machine = machine;
            tray->IsUnlocked = true;
            trays.push_back(tray);
        }
    }
    world.Step();
    int cooking = 0;
    for (TrayCook* tray : trays) {
        if (cooking == 30) break;
        auto* food = Engine::GameObject::Create("Patty")->AddComponent<Brasswick::Panterra::Core::Food::FoodCook>();
        food->transform().SetParent(&tray->transform(), false);
        // Long enough never to finish: every frame ticks a cook clock or, for every other tray, a burn clock.
        tray->SetFood(food, 1e6f, 1e6f);
        if (cooking % 2) tray->SetCooked();
        ++cooking;
    }
    world.Step();
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) world.Step();
    allocs.Report(state);
    state.counters["clocks"] = cooking;
}
BENCHMARK(BM_BusyKitchenFrame)->Unit(benchmark::kNanosecond);

namespace {
struct BareComponent {
    virtual ~BareComponent() = default;
    virtual void Update() = 0;
};
struct BareTray final : BareComponent {
    float progress = 0;
    void Update() override { progress += 0.001f; }
};
}  // namespace

static void BM_BusyKitchenFrame_Baseline(benchmark::State& state) {
    // The counts of the kitchen above: its updating components, 30 running clocks, 4 waiting customers.
    Engine::LogSink::SetEcho(false, false);
    int updating = 0;
    {
        Engine::TestWorld probe;  // only to count what the kitchen's components are
        auto* gameplay = Engine::GameObject::Create("Gameplay");
        gameplay->AddComponent<Panterra::Controller::GameplayController>();
        gameplay->AddComponent<CustomerController>();
        Engine::GameObject::Create("Services")->AddComponent<BoosterController>();
        for (int c = 0; c < 4; ++c) Engine::GameObject::Create("Customer")->AddComponent<Customer>();
        for (int m = 0; m < 12; ++m) {
            Engine::GameObject::Create("Machine")->AddComponent<Brasswick::Panterra::Core::Machine::Machine>();
            for (int t = 0; t < 3; ++t) Engine::GameObject::Create("Tray")->AddComponent<TrayCook>();
        }
        for (int f = 0; f < 30; ++f) Engine::GameObject::Create("Patty")->AddComponent<Brasswick::Panterra::Core::Food::FoodCook>();
        for (Engine::Component* c : probe.world().AllComponents(false)) updating += c->type().hasUpdate ? 1 : 0;
    }
    std::vector<std::unique_ptr<BareComponent>> components;
    for (int i = 0; i < updating; ++i) components.push_back(std::make_unique<BareTray>());
    float sink = 0;
    std::vector<float> clocks(30, 1e6f);
    std::vector<std::function<void(float)>> onClock(30, [&sink](float remain) { sink += remain; });
    std::vector<float> waits{10, 11, 12, 13};
    const float dt = 1.0f / 60;
    BenchAlloc::PerFrame allocs;
    for (auto _ : state) {
        for (auto& c : components) c->Update();
        for (std::size_t i = 0; i < clocks.size(); ++i) {
            clocks[i] -= dt;
            onClock[i](clocks[i] <= 0 ? 0.0f : clocks[i]);
        }
        for (float& w : waits) w -= dt;
        benchmark::DoNotOptimize(sink);
        benchmark::ClobberMemory();
    }
    allocs.Report(state);
    state.counters["updating_components"] = updating;
    state.counters["clocks"] = 30;
}
BENCHMARK(BM_BusyKitchenFrame_Baseline)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
