// One frame of a busy kitchen: 12 machines, 30 trays cooking or burning, 4 customers waiting.
#include <benchmark/benchmark.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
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
    for (auto _ : state) world.Step();
    state.SetLabel("ns per frame");
}
BENCHMARK(BM_BusyKitchenFrame)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
