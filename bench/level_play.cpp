// One frame of a level mid-play: four customers standing with three items each (twelve order pictures),
// their patience ticks and moods, and a running combo countdown; beside the same scene with nobody in it.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/userdata/MainPlayerData.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "foundation/assets/Pool.h"
#include "foundation/core/ServiceLocator.h"
#include "level/BoosterController.h"
#include "level/ComboControl.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"

namespace {

namespace GD = Panterra::GameData;

// The scene shared by both benchmarks. The constructor leaves a loaded level with no new customers
// coming, and FillCounter then adds the busy part. The two pointers belong to objects of the
// world, so use them only while this Level lives.
struct Level {
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    CustomerController* spawner = nullptr;
    ComboControl* combo = nullptr;

    Level() {
        Engine::LogSink::SetEcho(false, false);
        auto player = std::make_shared<Panterra::UserData::MainPlayerData>();
        UserGameProgress progress;
        progress.currentCountry = "NewYork";
        Country country;
        country.id = 1;
        country.countryName = "NewYork";
        country.currentRestaurant = "BurgerTruck";
        country.nextMapLevel = 10;
        progress.countries.push_back(country);
        player->SetUserProgressData(progress);
        // The current player is static: it outlives this Level, and the next Level replaces it.
        Panterra::UserData::MainPlayerData::currentPlayer = player;
        // The level's data are filled in before LoadNow, so that components of the gameplay scene
        // find them complete when they start.
        auto* data = Engine::GameObject::Create("GameplayDataHandle")->AddComponent<GD::GameplayDataHandle>();
        data->LevelData.level = 4;
        data->restaurant = GD::ERestaurant::BurgerTruck;
        GD::ProductData burger;
        // FillCounter orders this product by its id, as {1, 1, 1}.
        burger.id = 1;
        burger.type = "Burger";
        burger.staticChain = {"BurgerBuns"};
        data->ProductData = {burger};
        data->FoodOrder = {{1, 1}};
        data->DishPerOrder = {{1, 1}};
        data->CustomerMax = 4;
        data->LevelMission.orderTimePool = 1e6f;
        data->EMissionTier1 = GD::EMission::Customer;
        data->MissionTier1 = {"Customer", 10};
        Engine::GameObject::Create("Pool")->AddComponent<Pool>();
        Engine::SceneManager::LoadNow("gameplay");
        Engine::GameObject::Create("Services")->AddComponent<BoosterController>();
        auto& registry = ServiceLocator::Instance();
        // Resolved after LoadNow because the controllers come with the gameplay scene; nothing
        // here creates them.
        spawner = registry.ResolveCache<CustomerController>();
        combo = registry.ResolveCache<Panterra::Controller::GameplayController>()->comboControl.Get();
        world.Step();
        // Spawning is stopped after the first step, so start-up work in that step cannot undo it.
        // Both lines matter: the state bars new customers and the cancel drops a spawn already
        // under way. Otherwise the baseline's empty scene could fill up.
        spawner->SpawnState = ECustomerControllerSpawnState::CannotSpawn;
        spawner->CancelSpawnCustomer();
    }

    void FillCounter() {
        auto* data = ServiceLocator::Instance().Resolve<GD::GameplayDataHandle>();
        // Stands count from 1, and four of them match CustomerMax.
        for (int stand = 1; stand <= 4; ++stand) {
            Customer* c = spawner->CreateCustomer(spawner->customerContainer.Get(), {stand, 1},
                                                  spawner->StandLocalPosition(stand));
            Engine::Ref<Customer> self = c;
            // Set before Stand(), so the fixed order is in place whenever the customer comes to
            // order. The captures are copies, since the callback may run after this loop has moved
            // on.
            c->onOrder = [self, data] {
                self->FoodOrder = data->SortWaterFirst({1, 1, 1});
                // Must equal the number of entries in FoodOrder above; 4 customers with 3 each
                // give the twelve order pictures.
                self->OrdersLeft = 3;
            };
            c->Stand();
        }
        // Set before the combo is raised, and large enough that the countdown should still be
        // running in the measured frames.
        combo->timeCountDown = 1000000;
        combo->IncreaseCombo(nullptr);
        combo->IncreaseCombo(nullptr);
        // At 1/60 s a step this is 2 s of game time, spent before timing begins.
        for (int i = 0; i < 120; ++i) world.Step();  // moods settle into their loops
    }
};

void BM_LevelPlayFrame(benchmark::State& state) {
    Level level;
    level.FillCounter();
    // The level is not reset between iterations: game time runs on for as many frames as the
    // library asks for, so the scene has to stay busy throughout.
    for (auto _ : state) level.world.Step();
    state.SetLabel("ns per frame");
}
BENCHMARK(BM_LevelPlayFrame)->Unit(benchmark::kNanosecond);

void BM_LevelPlayFrame_Baseline(benchmark::State& state) {
    Level level;
    // The same 120 steps as in FillCounter, so both scenes have settled equally long and the
    // difference between the figures is the cost of the customers and the combo.
    for (int i = 0; i < 120; ++i) level.world.Step();
    for (auto _ : state) level.world.Step();
    state.SetLabel("ns per frame");
}
BENCHMARK(BM_LevelPlayFrame_Baseline)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
