// One frame of a busy kitchen: 12 machines, 30 trays cooking or burning, 4 customers waiting; and one of
// a kitchen of self-spawning stations beside the same kitchen bare.
// Beside the busy kitchen, the same frame's essential work done bare: a virtual call for each updating
// component of the kitchen, and flat arrays for its clocks (a float and a callback each) and the customers' waits.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/MachineData.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kitchen/KitchenLayout.h"
#include "kitchen/food/FoodCook.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/tray/TrayCook.h"
#include "level/BoosterController.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/KitchenLevelSetUp.h"

namespace GD = Panterra::GameData;

// The level data and the player's levels that let every machine and food take part; without them the
// machines switch themselves off at their first frame and the figure is that of an idle kitchen.
static CustomerController* OwnTheKitchen() {
    auto made = Panterra::Controller::KitchenLevelSetUp::Create(12, 7);
    GD::GameplayDataHandle* data = made.data;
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
    return made.customers;
}

static void BM_BusyKitchenFrame(benchmark::State& state) {
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    Engine::LogSink::SetEcho(false, false);
    CustomerController* customers = OwnTheKitchen();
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
        auto* machine =
            Engine::GameObject::Create("Machine")->AddComponent<Brasswick::Panterra::Core::Machine::Machine>();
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
    // Past the trays' first second (their booster watch is set up then), so that only steady frames count.
    world.RunFor(1.5f);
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
        OwnTheKitchen();          // as the kitchen above has it, so that its components find their data
        auto* gameplay = Engine::GameObject::Create("Gameplay");
        gameplay->AddComponent<Panterra::Controller::GameplayController>();
        gameplay->AddComponent<CustomerController>();
        Engine::GameObject::Create("Services")->AddComponent<BoosterController>();
        for (int c = 0; c < 4; ++c) Engine::GameObject::Create("Customer")->AddComponent<Customer>();
        for (int m = 0; m < 12; ++m) {
            Engine::GameObject::Create("Machine")->AddComponent<Brasswick::Panterra::Core::Machine::Machine>();
            for (int t = 0; t < 3; ++t) Engine::GameObject::Create("Tray")->AddComponent<TrayCook>();
        }
        for (int f = 0; f < 30; ++f)
            Engine::GameObject::Create("Patty")->AddComponent<Brasswick::Panterra::Core::Food::FoodCook>();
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

// One frame of a kitchen with four self-spawning stations (a milk shaker and a coca station on one clock
// each, a coffee station whose trays cook, a drink station with pourers), all filled and cooking; beside it
// the same objects as plain machines, which do nothing in a frame.
namespace {

Engine::Json SelfSpawningLayout(bool bare) {
    auto type = [bare](const char* t) { return bare ? std::string("Machine") : std::string(t); };
    auto tray = [bare](const char* t) { return bare ? std::string("TrayContainer") : std::string(t); };
    Engine::Json foods = Engine::Json::array();
    for (const char* f : {"MilkShake", "Coca", "Coffee", "Soda"})
        foods.push_back({{"name", f}, {"type", "FoodWater"}, {"foodType", f}});
    auto machine = [&](const char* name, const char* t, const char* kind, const char* trayType, const char* food) {
        Engine::Json m = {
            {"name", name}, {"type", type(t)}, {"machineType", kind}, {"tray", tray(trayType)}, {"trays", 3}};
        if (!bare) m["fields"] = {{"foodType", food}};
        return m;
    };
    return {{"name", bare ? "BareStations" : "SelfSpawningStations"},
            {"machines", Engine::Json::array(
                             {machine("Shaker", "MilkShakerMachine", "MilkShaker", "TrayDishFoodState", "MilkShake"),
                              machine("Coca", "CocaMachine", "Coca", "TrayCocaMachine", "Coca"),
                              machine("Coffee", "CoffeeMachine", "CoffeeMachine", "TrayCookGive", "Coffee"),
                              machine("Soda", "DrinkMachine", "SodaBottle", "TrayCookGive", "Soda")})},
            {"foods", foods}};
}

void SelfSpawningFrame(benchmark::State& state, bool bare) {
    namespace GD = Panterra::GameData;
    Engine::LogSink::SetEcho(false, false);
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    auto player = std::make_shared<Panterra::UserData::MainPlayerData>();
    UserGameProgress progress;
    progress.currentCountry = "NewYork";
    Country country;
    country.countryName = "NewYork";
    progress.countries.push_back(country);
    player->SetUserProgressData(progress);
    Panterra::UserData::MainPlayerData::currentPlayer = player;
    auto* data = Engine::GameObject::Create("Data")->AddComponent<GD::GameplayDataHandle>();
    for (const char* m : {"MilkShaker", "Coca", "CoffeeMachine", "SodaBottle"}) {
        GD::MachineData record;
        record.type = record.name = m;
        GD::MachineUpgrade step;
        step.slot = 3;
        step.timeCook = 1e6f;  // never done: every frame ticks a clock
        record.upgrade = {step};
        data->MachineData.push_back(record);
        UserDatabaseController::SetUserAssetMachine(m, 1);
    }
    for (const char* f : {"MilkShake", "Coca", "Coffee", "Soda"}) {
        GD::FoodData record;
        record.type = record.name = f;
        data->FoodData.push_back(record);
        UserDatabaseController::SetUserAssetFood(f, 1);
    }
    Engine::GameObject::Create("Services")->AddComponent<BoosterController>();
    auto* gameplay = Engine::GameObject::Create("Gameplay");
    gameplay->AddComponent<Panterra::Controller::GameplayController>();
    gameplay->AddComponent<CustomerController>();
    Brasswick::Panterra::Core::KitchenLayout::LoadJson(SelfSpawningLayout(bare), "bench");
    world.RunFor(0.5f);  // past the 200 ms start of the stations whose trays cook
    for (auto _ : state) world.Step();
    state.SetLabel("ns per frame");
}

}  // namespace

static void BM_SelfSpawningKitchenFrame(benchmark::State& state) { SelfSpawningFrame(state, false); }
static void BM_SelfSpawningKitchenFrame_Baseline(benchmark::State& state) { SelfSpawningFrame(state, true); }
BENCHMARK(BM_SelfSpawningKitchenFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SelfSpawningKitchenFrame_Baseline)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
