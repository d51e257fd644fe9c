// A damaged database whose player row still reads gives the row back: it is copied into the new database
// before the damaged file is set aside, whatever part of the file the damage hit.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "tests/data/userdata/FullPlayer.h"

namespace {

namespace fs = std::filesystem;
using Panterra::UserData::MainPlayerData;

constexpr std::size_t kPage = 4096;

void Zero(const fs::path& db, std::int64_t page) {  // pages from 1
    std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>((page - 1) * kPage));
    const std::string zeros(kPage, '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// A player far into the game, as a save writes it (large enough to spill over many pages).
std::string Document(const std::string& id) {
    auto doc = StoreTesting::FullPlayer(id);
    doc.PrepareSave();
    return doc.jsonRawCached;
}

std::int64_t RootPage(PlayerStore& store, const char* type, const char* table) {
    auto st = store.database().Prepare(std::string("SELECT rootpage FROM sqlite_master WHERE type='") + type +
                                       "' AND tbl_name='" + table + "'");
    return st.Step() ? st.ColumnInt64(0) : -1;
}

TEST(PlayerSalvage, EveryDamageThatLeavesThePlayerRowReadableGivesItBackInTheNewDatabase) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& db, std::int64_t indexPage, std::int64_t logPage)> damage;
    };
    const Case cases[] = {
        {"the player index's page zeroed",
         [](const fs::path& db, std::int64_t index, std::int64_t) { Zero(db, index); }},
        {"the log table's page zeroed", [](const fs::path& db, std::int64_t, std::int64_t log) { Zero(db, log); }},
        {"page 1 zeroed", [](const fs::path& db, std::int64_t, std::int64_t) { Zero(db, 1); }},
        {"header bytes flipped",
         [](const fs::path& db, std::int64_t, std::int64_t) {
             std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(16);
             f.write("\x7f\x13\xee\xee\x01\x09\xff\x40", 8);
         }},
        {"truncated after the row",
         [](const fs::path& db, std::int64_t, std::int64_t) { fs::resize_file(db, fs::file_size(db) - kPage); }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::TestWorld world;
        const fs::path db = world.dataDir() / ("case" + std::to_string(++index)) / PlayerStore::kFileName;
        const std::string player = Document("vx_player");
        std::int64_t indexPage = 0, logPage = 0;
        {
            PlayerStore store{db};
            store.SavePlayerWithLog("vx_player", player, 5);
            // Later players fill the pages behind the first one's.
            for (int i = 0; i < 3; ++i) {
                const std::string id = "vx_filler" + std::to_string(i);
                store.AddOrUpdatePlayer(id, Document(id));
            }
            // Laid out afresh in row order, so that the last pages hold what came after the player's row.
            store.database().Execute("VACUUM");
            store.database().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
            indexPage = RootPage(store, "index", PlayerStore::kPlayerTable);
            logPage = RootPage(store, "table", PlayerStore::kGameLogTable);
        }
        ASSERT_GT(indexPage, 1);
        ASSERT_GT(logPage, 1);
        c.damage(db, indexPage, logPage);
        Engine::LogSink::ClearRecords();

        PlayerStore reopened{db};
        EXPECT_EQ(reopened.mode(), PlayerStore::Mode::File);
        ASSERT_TRUE(reopened.keptDamaged().has_value()) << "the damaged file is set aside";
        EXPECT_TRUE(fs::exists(*reopened.keptDamaged()));
        EXPECT_EQ(reopened.SelectPlayer("vx_player"), std::optional<std::string>(player)) << "the row comes back whole";
        EXPECT_TRUE(MainPlayerData::parseFromJson(reopened.SelectPlayer("vx_player").value_or("")).has_value());
        world.ExpectLogged(Engine::LogLevel::Error, "is damaged");
        world.ExpectLogged(Engine::LogLevel::Warning, "still read in the damaged database and were kept");
    }
}

}  // namespace
