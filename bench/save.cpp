// The local save of a full player document (forced, no cloud), against a bare SQLite insert of the same
// bytes into a table of the same kind of database (same journal settings), in the same run. Compare both
// the CPU time and the wall time: a save that waits for the disk shows only in the second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "data/userdata/UserDataController.h"
#include "engine/base/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/db/Database.h"
#include "engine/db/Transaction.h"
#include "engine/testing/TestWorld.h"
#include "tests/data/userdata/FullPlayer.h"

using Panterra::UserData::MainPlayerData;

namespace {

struct SaveSetup {
    Engine::TestWorld world;
    UserDataController* controller = nullptr;
    std::size_t bytes = 0;

    SaveSetup() {
        controller = Engine::GameObject::Create("UserData")->AddComponent<UserDataController>();
        controller->InitDB();
        MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(StoreTesting::FullPlayer("vx_bench"));
        controller->SaveCurrentPlayer(true, false);
        bytes = MainPlayerData::currentPlayer->ToRawJson().size();
    }
};

}  // namespace

// The document as it is: serialised and compared, then written because the save is forced.
static void BM_SaveCurrentPlayer_ForcedUnchanged(benchmark::State& state) {
    SaveSetup s;
    for (auto _ : state) benchmark::DoNotOptimize(s.controller->SaveCurrentPlayer(true, false));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes));
    state.counters["document_bytes"] = static_cast<double>(s.bytes);
}
BENCHMARK(BM_SaveCurrentPlayer_ForcedUnchanged)->Unit(benchmark::kMicrosecond);

// One change before each save, as after a purchase: a new hash, so the preferences are written too.
static void BM_SaveCurrentPlayer_ForcedChanged(benchmark::State& state) {
    SaveSetup s;
    std::int64_t gems = 0;
    for (auto _ : state) {
        MainPlayerData::currentPlayer->UserAssetData()->gem = ++gems;
        Engine::Clock::AdvanceTicks(Engine::TicksPerMillisecond);  // a later save time, so a new hash text
        benchmark::DoNotOptimize(s.controller->SaveCurrentPlayer(true, false));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes));
}
BENCHMARK(BM_SaveCurrentPlayer_ForcedChanged)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes bound into one insert-or-replace, one transaction, nothing else.
static void BM_SaveCurrentPlayer_Baseline(benchmark::State& state) {
    SaveSetup s;
    const std::string document = MainPlayerData::currentPlayer->ToRawJson();
    Engine::Db::Database db(s.world.dataDir() / "bare.sqlite");
    db.Execute("CREATE TABLE IF NOT EXISTS t (k TEXT NOT NULL PRIMARY KEY, v TEXT NOT NULL)");
    auto insert = db.Prepare("INSERT OR REPLACE INTO t (k, v) VALUES (?1, ?2)");
    for (auto _ : state) {
        Engine::Db::Transaction tx{db};
        insert.Bind(1, "vx_bench").Bind(2, document);
        insert.Run();
        insert.Reset();
        tx.Commit();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_SaveCurrentPlayer_Baseline)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
