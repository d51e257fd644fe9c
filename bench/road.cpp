// The road map's start-up: New York's road template made and its 110 level buttons set from the player's
// progress (the frames until the road says "road-ready"), beside the bare frame loop of the same world
// running as many frames without a road.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "data/MenuController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/UserDefault.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/PlayLog.h"
#include "engine/testing/TestWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A world with a registered player and New York's data loaded, as the menu scene finds them.
struct RoadWorld {
    Engine::TestWorld world{Engine::FixedFrame{kFrame}};
    bool ready = false;
    RoadWorld() {
        Engine::LogSink::SetEcho(false, false);
        Panterra::UserData::MainPlayerData::currentPlayer = std::make_shared<Panterra::UserData::MainPlayerData>(
            Panterra::UserData::MainPlayerData::Register("bench", Panterra::GameData::UserDefault{}));
        Panterra::DataHelper::FirebaseHandler::isDataFetch = true;
        auto* menu = Engine::GameObject::Create("Menu")->AddComponent<Panterra::Controller::MenuController>();
        menu->InitializeDataLevel();
        ready = world.RunUntil([menu] { return menu->IsDataLoaded(); }, 10);
    }
    ~RoadWorld() { Panterra::UserData::MainPlayerData::currentPlayer.reset(); }
};

long& RoadFrames() {
    static long frames = 0;
    return frames;
}

void BM_RoadStartUp(benchmark::State& state) {
    RoadWorld w;
    if (!w.ready) {
        state.SkipWithError("New York's data did not load");
        return;
    }
    bool roadReady = false;
    Engine::PlayLog::SetListener([&roadReady](std::string_view event) { roadReady |= event == "road-ready"; });
    long frames = 0;
    for (auto _ : state) {
        roadReady = false;
        auto* road = Engine::Instantiate(Engine::Prefab{"prefabs/map/NewYorkRoad"});
        frames = 0;
        while (!roadReady && frames < 600) {
            w.world.Step();
            ++frames;
        }
        state.PauseTiming();
        if (!roadReady) {
            state.SkipWithError("the road did not get ready");
            break;
        }
        Engine::Destroy(road);
        w.world.Step();
        state.ResumeTiming();
    }
    Engine::PlayLog::SetListener({});
    RoadFrames() = frames;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_RoadStartUp)->Unit(benchmark::kMillisecond);

void BM_RoadStartUp_Baseline(benchmark::State& state) {
    RoadWorld w;
    const long frames = RoadFrames();
    if (!w.ready || frames == 0) {
        state.SkipWithError("run the road's own benchmark first");
        return;
    }
    for (auto _ : state) w.world.Steps(static_cast<int>(frames));
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_RoadStartUp_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
