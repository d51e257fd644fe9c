/*
 * Checks the database that keeps one JSON text per player id and a single log row about the last
 * saved player. The tests write through the store and read back through it, through a second store
 * on the same file, or with direct SQL where the store has no call for it. Long ids, damaged files
 * and unreadable rows are covered too: an id over the limit is refused, and damaged content is put
 * aside instead of being lost.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/userdata/PlayerStore.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/db/DbError.h"
#include "engine/db/Statement.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// The world owns the data directory and the stores are locals of the tests, so a store is closed
// before the directory's owner goes away.
class PlayerStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return world.dataDir() / PlayerStore::kFileName; }
    Engine::TestWorld world;
};

TEST_F(PlayerStoreTest, IdsArePlainValuesWhateverTheyHold) {
    // The quotes and semicolons would end a literal if the id were pasted into the SQL text. It
    // has to be bound as a value to come back unchanged.
    const std::string tricky = "vx_'; DROP TABLE \"PlayerMap\"; --\"quoted\";";
    // Appended rather than concatenated: g++ 12 misreads the latter as a bounds error.
    const std::string unicode = std::string("\xC3\xA9t\xC3\xA9-").append(95, 'x');  // 100 characters
    {
        // The inner scope closes the store, so the reads below come from the file and not from an
        // open connection.
        PlayerStore store{File()};
        store.AddOrUpdatePlayer(tricky, R"({"ID":"a"})");
        // This id takes 101 bytes in UTF-8, two for each accented letter, and is still accepted:
        // the limit counts characters, not bytes.
        store.AddOrUpdatePlayer(unicode, R"({"ID":"b"})");
        store.AddOrUpdatePlayer(tricky, R"({"ID":"a2"})");  // the same row, updated
        store.AddOrUpdatePlayer("", R"({"ID":""})");
    }
    PlayerStore reopened{File()};
    EXPECT_EQ(reopened.SelectPlayer(tricky), std::optional<std::string>(R"({"ID":"a2"})"));
    EXPECT_EQ(reopened.SelectPlayer(unicode), std::optional<std::string>(R"({"ID":"b"})"));
    EXPECT_EQ(reopened.SelectPlayer(""), std::optional<std::string>(R"({"ID":""})"));
    EXPECT_TRUE(reopened.ExistUser(tricky));
    // The id is matched whole; a mere prefix of a stored id finds nothing.
    EXPECT_FALSE(reopened.ExistUser("vx_"));
    auto count = reopened.database().Prepare("SELECT COUNT(*) FROM \"PlayerMap\"");
    ASSERT_TRUE(count.Step());
    // Four writes leave three rows, because the second write of the tricky id updates its row. The
    // empty id counts as a row of its own.
    EXPECT_EQ(count.ColumnInt64(0), 3);
}

TEST_F(PlayerStoreTest, AnIdLongerThanOneHundredCharactersIsRefusedNotCut) {
    PlayerStore store{File()};
    const std::string hundred(100, 'a');
    const std::string longer(101, 'a');
    store.AddOrUpdatePlayer(hundred, "{}");
    // The limit lies between 100 and 101 characters. Saving, saving with a log and looking up all
    // throw, so an overlong id cannot be cut down to match another player's row.
    EXPECT_THROW(store.AddOrUpdatePlayer(longer, "{}"), Engine::Db::KeyError);
    EXPECT_THROW(store.SavePlayerWithLog(longer, "{}", 5), Engine::Db::KeyError);
    EXPECT_THROW(store.ExistUser(longer), Engine::Db::KeyError);
    EXPECT_EQ(store.SelectPlayer(hundred), std::optional<std::string>("{}"));
    EXPECT_FALSE(store.GetLastLog().has_value()) << "a refused save writes no log row either";
}

TEST_F(PlayerStoreTest, TheLogRowNamesTheLastSavedPlayerAndKeepsOtherKeys) {
    PlayerStore store{File()};
    EXPECT_FALSE(store.GetLastLog().has_value());
    store.AddLogGame("p1", 100);
    auto first = store.GetLastLog();
    ASSERT_TRUE(first.has_value());
    // The log row has a fixed key, which is why a later save replaces its content instead of
    // adding a row.
    EXPECT_EQ(first->ID(), "last");
    EXPECT_EQ(first->UserId(), "p1");
    EXPECT_EQ(first->LastLoginTime(), 100);

    // A key written by another version of the game stays.
    store.database()
        .Prepare("UPDATE \"GameLogMap\" SET \"Document\" = ?1 WHERE \"ID\" = 'last'")
        .Bind(1, R"({"ID":"last","UserId":"p1","LastLoginTime":100,"Extra":7})")
        .Run();
    // One call writes both the player row and the log row. It edits the stored log document in
    // place: UserId becomes p2 and the time goes from 100 to 200, while Extra stays.
    store.SavePlayerWithLog("p2", R"({"ID":"p2"})", 200);
    auto second = store.GetLastLog();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->ToJson(), R"({"ID":"last","UserId":"p2","LastLoginTime":200,"Extra":7})");
    EXPECT_EQ(store.SelectPlayer("p2"), std::optional<std::string>(R"({"ID":"p2"})"));
}

TEST(GameLogRecord, MissingOrForeignValuesReadAsEmptyAndZero) {
    GameLog empty;
    EXPECT_EQ(empty.ID(), "");
    EXPECT_EQ(empty.UserId(), "");
    EXPECT_EQ(empty.LastLoginTime(), 0);
    // Wrong types are not converted: the number 5 gives no id text, and the string "12" gives time
    // 0, not 12.
    auto odd = GameLog::Parse(R"({"ID":5,"UserId":null,"LastLoginTime":"12"})");
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->ID(), "");
    EXPECT_EQ(odd->UserId(), "");
    EXPECT_EQ(odd->LastLoginTime(), 0);
    // Parsing fails as a whole when the text is no JSON object: an array is refused just like
    // broken JSON.
    EXPECT_FALSE(GameLog::Parse("[1]").has_value());
    EXPECT_FALSE(GameLog::Parse("{").has_value());
}

TEST_F(PlayerStoreTest, ADamagedDatabaseIsKeptAsideAndANewOneIsMade) {
    const std::string garbage = "this is not a database file, but it might be all the player has";
    // The file has to be in place before the store is opened, since opening is when the damage is
    // found.
    ASSERT_TRUE(Engine::Assets::WriteFileAtomic(File(), garbage));

    PlayerStore store{File()};
    store.AddOrUpdatePlayer("p1", "{}");
    EXPECT_EQ(store.SelectPlayer("p1"), std::optional<std::string>("{}"));
    world.ExpectLogged(Engine::LogLevel::Error, "is damaged");

    int kept = 0;
    const std::string keptPrefix = std::string(PlayerStore::kFileName).append(".damaged-");
    for (auto& entry : fs::directory_iterator(world.dataDir())) {
        const std::string name = entry.path().filename().string();
        // A result of 0 from rfind means the name starts with the prefix. This skips the new
        // database and any other file in the directory.
        if (name.rfind(keptPrefix, 0) != 0) continue;
        ++kept;
        EXPECT_EQ(Engine::Assets::ReadFile(entry.path()), std::optional<std::string>(garbage));
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(PlayerStoreTest, AnUnreadableRowIsKeptInAFileBesideTheDatabase) {
    PlayerStore store{File()};
    // The slashes and dots of this id would lead out of the folder if used as a path. The file
    // name is made without them, so the file stays directly in "unreadable".
    auto kept = store.SetAsideRow(PlayerStore::kPlayerTable, "vx_a/../b", "{broken");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->parent_path(), world.dataDir() / "unreadable");
    EXPECT_EQ(kept->filename().string().find('/'), std::string::npos);
    EXPECT_EQ(Engine::Assets::ReadFile(*kept), std::optional<std::string>("{broken"));
}

}  // namespace
