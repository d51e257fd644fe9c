// The local database damaged between two runs: every kind of damage is one clear line in the log, a copy is
// kept wherever there was data, the player's progress comes back (from the cloud copy when the file is
// lost) and the next save succeeds.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "tests/data/userdata/FullPlayer.h"
#include "tests/data/userdata/StoreWorld.h"

namespace StoreTesting {
namespace {

namespace fs = std::filesystem;

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(rng());
    return out;
}

void WriteRaw(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadRaw(const fs::path& p) {
    auto text = Engine::Assets::ReadFile(p);
    return text ? *text : std::string();
}

int ErrorsNaming(const std::string& fragment) {
    int n = 0;
    for (auto& r : Engine::LogSink::Records())
        if (r.level >= Engine::LogLevel::Error && r.message.find(fragment) != std::string::npos) ++n;
    return n;
}

struct DamageCase {
    const char* what;
    // Damages the install's database (closed); returns the bytes that must be kept, empty for none.
    std::function<std::string(const fs::path& db)> damage;
    const char* keptAs;   // suffix of the kept copy beside the database; null: nothing is moved
    bool needsFileModes;  // relies on permissions, which root does not feel
    bool savesToFile;     // the next save reaches the disk
    bool localRowLost;    // the local row is gone: the required "Local User Data Lost" line is logged
};

class StoreDamage : public StoreWorld {};

// Runs under a user's account too; the cases that rely on file modes are skipped for root with a message.
TEST_F(StoreDamage, EveryDamageIsOneLineKeepsACopyAndTheProgressComesBack) {
    const DamageCase cases[] = {
        {"truncated",
         [](const fs::path& db) {
             std::string bytes = ReadRaw(db);
             fs::resize_file(db, bytes.size() / 2);
             return bytes.substr(0, bytes.size() / 2);
         },
         ".damaged-1", false, true, true},
        {"random bytes",
         [](const fs::path& db) {
             std::string bytes = RandomBytes(fs::file_size(db), 7);
             WriteRaw(db, bytes);
             return bytes;
         },
         ".damaged-1", false, true, true},
        {"empty",
         [](const fs::path& db) {
             WriteRaw(db, "");
             return std::string();
         },
         nullptr, false, true, true},
        {"damaged pages behind a good first page",
         [](const fs::path& db) {
             std::string bytes = ReadRaw(db);
             std::string noise = RandomBytes(bytes.size() - 4096, 11);
             bytes.replace(4096, noise.size(), noise);
             WriteRaw(db, bytes);
             return bytes;
         },
         ".damaged-1", false, true, true},
        {"a folder in its place",
         [](const fs::path& db) {
             fs::remove(db);
             fs::create_directory(db);
             WriteRaw(db / "inside", "kept");
             return std::string();
         },
         nullptr, false, false, true},
        {"random -wal",
         [](const fs::path& db) {
             std::string bytes = RandomBytes(5000, 13);
             WriteRaw(fs::path(db.string() + "-wal"), bytes);
             return bytes;
         },
         "-wal.damaged-1", false, true, false},
        {"read-only file",
         [](const fs::path& db) {
             ::chmod(db.c_str(), 0444);
             return std::string();
         },
         nullptr, true, false, true},
        {"read-only folder",
         [](const fs::path& db) {
             ::chmod(db.parent_path().c_str(), 0555);
             return std::string();
         },
         nullptr, true, false, true},
    };
    const bool root = ::geteuid() == 0;
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++index;
        if (c.needsFileModes && root) {
            std::printf("[ SKIPPED  ] \"%s\": file modes do not hold for root\n", c.what);
            continue;
        }
        const fs::path install = world.dataDir() / ("install" + std::to_string(index));
        const fs::path db = install / PlayerStore::kFileName;
        const long gems = 700 + index;

        // A linked player far into the game, saved locally and in the cloud.
        Relaunch(install);
        const std::string uid = SignUp("player" + std::to_string(index) + "@example.test");
        controller->RegisterNewUserSync(uid);
        const std::string id = Current().ID();
        auto full = std::make_shared<MainPlayerData>(FullPlayer(id));
        full->SetFirebaseID(uid);
        full->UserAssetData()->gem = gems;
        MainPlayerData::currentPlayer = full;
        ASSERT_TRUE(controller->SaveCurrentPlayer(true, true));
        ASSERT_TRUE(world.RunUntil(
            [&] {
                auto up = Cloud("NEW/DATA/" + uid);
                auto doc = up ? MainPlayerData::parseFromJson(*up) : std::nullopt;
                return doc && doc->UserAssetData()->gem == gems;
            },
            5));

        world.Restart();
        const std::string kept = c.damage(db);
        Engine::LogSink::ClearRecords();
        StartInstall(install);
        ASSERT_TRUE(world.RunUntil([&] { return auth->CurrentFBUser().has_value(); }, 5));
        controller->LoadLocalDataSync(*Pref(UserDataController::kActiveUserIdKey), uid);
        ASSERT_TRUE(world.RunUntil([&] { return controller->doneLoadData; }, 30));

        EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded) << controller->loadError;
        ASSERT_TRUE(MainPlayerData::currentPlayer);
        EXPECT_EQ(Current().ID(), id);
        EXPECT_EQ(Current().UserAssetData()->gem, gems) << "the progress comes back";
        EXPECT_EQ(Current().UserProgressData()->countries.size(), 3u);

        const int lines = ErrorsNaming(PlayerStore::kFileName);
        EXPECT_EQ(lines, c.keptAs || c.needsFileModes || !c.savesToFile ? 1 : 0) << "one clear line";
        if (c.keptAs) {
            const fs::path copy = db.string() + c.keptAs;
            EXPECT_EQ(ReadRaw(copy), kept) << "the damaged bytes are kept as " << copy;
            world.ExpectLogged(Engine::LogLevel::Error, copy.string());  // the line names the copy
        }
        if (!c.savesToFile) {
            world.ExpectLogged(Engine::LogLevel::Error, "progress will not be kept");
        }
        if (c.localRowLost) world.ExpectLogged(Engine::LogLevel::Error, "Local User Data Lost");

        // The next save succeeds; it reaches the disk wherever the file can be written.
        Current().UserAssetData()->gem = gems + 1;
        EXPECT_TRUE(controller->SaveCurrentPlayer(true, true));
        if (c.savesToFile) {
            PlayerStore reopened{db};
            auto row = reopened.SelectPlayer(id);
            ASSERT_TRUE(row.has_value());
            auto doc = MainPlayerData::parseFromJson(*row);
            ASSERT_TRUE(doc.has_value());
            EXPECT_EQ(doc->UserAssetData()->gem, gems + 1);
        }
        if (std::string(c.what) == "a folder in its place") {
            EXPECT_EQ(ReadRaw(db / "inside"), "kept");
        }
        ::chmod(install.c_str(), 0755);
        ::chmod(db.c_str(), 0644);
    }
}

TEST(PlayerStoreDamage, APathBeneathARegularFileRunsFromMemory) {
    Engine::TestWorld world;
    WriteRaw(world.dataDir() / "plain", "a file");
    const fs::path db = world.dataDir() / "plain" / PlayerStore::kFileName;
    PlayerStore store{db};
    EXPECT_EQ(store.mode(), PlayerStore::Mode::Memory);
    EXPECT_EQ(ErrorsNaming(db.string()), 1);
    world.ExpectLogged(Engine::LogLevel::Error, "progress will not be kept");
    store.SavePlayerWithLog("p1", R"({"ID":"p1"})", 5);
    EXPECT_EQ(store.SelectPlayer("p1"), std::optional<std::string>(R"({"ID":"p1"})"));
    EXPECT_EQ(ReadRaw(world.dataDir() / "plain"), "a file");
}

TEST(PlayerStoreDamage, DamageMetByALaterStatementIsSetAsideLikeDamageAtTheOpen) {
    Engine::TestWorld world;
    const fs::path db = world.dataDir() / PlayerStore::kFileName;
    PlayerStore store{db};
    for (int i = 0; i < 20; ++i) store.SavePlayerWithLog("p" + std::to_string(i), std::string(2000, 'x'), 5);
    store.database().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_GT(fs::file_size(db), 12288u);
    // Something else damages the table pages under the open store; its cached pages are dropped.
    {
        std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4096);
        std::string noise = RandomBytes(8192, 3);
        f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    sqlite3_db_release_memory(store.database().Handle());
    Engine::LogSink::ClearRecords();
    // The next statement meets the damage: the file is kept, a new one made, the save goes through.
    store.SavePlayerWithLog("p2", R"({"ID":"p2"})", 6);
    EXPECT_EQ(store.SelectPlayer("p2"), std::optional<std::string>(R"({"ID":"p2"})"));
    EXPECT_EQ(store.mode(), PlayerStore::Mode::File);
    ASSERT_TRUE(store.keptDamaged().has_value());
    EXPECT_TRUE(fs::exists(*store.keptDamaged()));
    EXPECT_EQ(ErrorsNaming("is damaged"), 1);
    world.ExpectLogged(Engine::LogLevel::Error, "is damaged");
}

}  // namespace
}  // namespace StoreTesting
