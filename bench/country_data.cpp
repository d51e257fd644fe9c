// A whole load of New York's game data through MenuController (the two text assets, decoding, reading,
// the remote-override pass with one frame per restaurant, the order table), against decoding and reading
// the same packed text bare. The frames of the load are headless and take no wall-clock time of their own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/CompressData.h"
#include "data/MenuController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/CountryData.h"
#include "data/gamedata/UserDefault.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "level/records/CustomerOrderData.h"

using Panterra::Controller::MenuController;
using Panterra::UserData::MainPlayerData;

namespace {

struct LoadSetup {
    Engine::TestWorld world;
    MenuController* menu = nullptr;

    LoadSetup() {
        MainPlayerData::currentPlayer =
            std::make_shared<MainPlayerData>(MainPlayerData::Register("vx_bench", Panterra::GameData::UserDefault{}));
        Panterra::DataHelper::FirebaseHandler::isDataFetch = true;
        menu = Engine::GameObject::Create("Menu")->AddComponent<MenuController>();
    }
    ~LoadSetup() { MainPlayerData::currentPlayer.reset(); }
};

}  // namespace

static void BM_InitializeDataLevel_NewYork(benchmark::State& state) {
    LoadSetup s;
    for (auto _ : state) {
        s.menu->InitializeDataLevel();
        if (!s.world.RunUntil([&] { return s.menu->IsDataLoaded(); }, 5)) state.SkipWithError("the load never ended");
        benchmark::DoNotOptimize(s.menu->restaurantDatas.data());
    }
    state.counters["restaurants"] = static_cast<double>(s.menu->restaurantDatas.size());
}
BENCHMARK(BM_InitializeDataLevel_NewYork)->Unit(benchmark::kMillisecond);

static void BM_InitializeDataLevel_NewYork_Baseline(benchmark::State& state) {
    Engine::TestWorld world;
    const auto packed = Engine::Assets::ReadText("gamedata/NewYorkData.txt").value_or("");
    const auto orders = Engine::Assets::ReadText("gamedata/NewYorkCustomerOrder").value_or("");
    for (auto _ : state) {
        auto country = Engine::FromJsonText<Panterra::GameData::CountryData>(CompressData::UnCompress(packed));
        auto table = Engine::FromJsonText<Panterra::GameData::CustomerOrderData>(orders);
        table.ConvertToList();
        benchmark::DoNotOptimize(country.restaurantsData.data());
        benchmark::DoNotOptimize(table.CustomerOrder.data());
    }
}
BENCHMARK(BM_InitializeDataLevel_NewYork_Baseline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
