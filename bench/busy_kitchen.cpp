// One frame of a busy kitchen: 12 machines, 30 trays cooking or burning, 4 customers waiting.
#include <benchmark/benchmark.h>

#include "data/gamedata/FoodData.h"
#include "data/gamedata/MachineData.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "kitchen/food/FoodCook.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/tray/TrayCook.h"
#include "level/BoosterController.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"

namespace GD = Panterra::GameData;

// The level data and the player's levels that let every machine and food take part; without them the
// machines switch themselves off at their first frame and the figure is that of an idle kitchen.
static void OwnTheKitchen() {
    auto player = std::make_shared<Panterra::UserData::MainPlayerData>();
    UserGameProgress progress;
    progress.currentCountry = "NewYork";
    Country country;
    country.id = 1;
    country.countryName = "NewYork";
    country.currentRestaurant = "BurgerTruck";
    country.nextMapLevel = 12;
    progress.countries.push_back(country);
    player->SetUserProgressData(progress);
    Panterra::UserData::MainPlayerData::currentPlayer = player;

    auto* data = Engine::GameObject::Create("GameplayDataHandle")->AddComponent<GD::GameplayDataHandle>();
    data->LevelData.level = 7;
    GD::MachineData machine;
    machine.name = machine.type = "BurgerFryer";
    machine.levelUnlock = 1;
    machine.upgrade.resize(2);
    for (auto& u : machine.upgrade) {
        u.slot = 3;
        u.timeCook = u.timeBurn = 1e6f;
    }
    data->MachineData.push_back(machine);
    GD::FoodData food;
    food.name = food.type = "Burgers";
    food.levelUnlock = 1;
    food.upgrade = {GD::UpgradeFood{0, 10, 0, 0}, GD::UpgradeFood{0, 20, 0, 0}};
    data->FoodData.push_back(food);
    UserDatabaseController::SetUserAssetMachine("BurgerFryer", 1);
    UserDatabaseController::SetUserAssetFood("Burgers", 1);
}

static void BM_BusyKitchenFrame(benchmark::State& state) {
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    Engine::LogSink::SetEcho(false, false);
    OwnTheKitchen();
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
        machine->machineType = GD::EMachine::BurgerFryer;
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
        food->foodType = GD::EFood::Burgers;
        food->transform().SetParent(&tray->transform(), false);
        // Long enough never to finish: every frame ticks a cook clock or, for every other tray, a burn clock.
        tray->SetFood(food, 1e6f, 1e6f);
        if (cooking % 2) tray->SetCooked();
        ++cooking;
    }
    world.Step();
    int active = 0;
    for (TrayCook* tray : trays) active += tray->gameObject().activeInHierarchy();
    if (active != static_cast<int>(trays.size())) state.SkipWithError("the kitchen is not running");
    for (auto _ : state) world.Step();
    state.SetLabel("ns per frame");
}
BENCHMARK(BM_BusyKitchenFrame)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
