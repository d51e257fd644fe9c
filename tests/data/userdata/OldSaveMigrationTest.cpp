// The old saves of earlier versions, read once: the seven local files and the old cloud layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/gamedata/Constant.h"
#include "data/userdata/UserDatabase.h"
#include "engine/assets/Assets.h"
#include "engine/task/Task.h"
#include "foundation/utility/FileStore.h"
#include "tests/data/userdata/FacadeWorld.h"

namespace FacadeTesting {
namespace {
namespace fs = std::filesystem;
namespace FileStore = VeloraModule::Utility::FileStore;
using Panterra::GameData::Constant;
using Panterra::UserData::OldSaveOutcome;
using Panterra::UserData::UserDatabase;

constexpr const char* kDevice = "old-device";

// The ids are taken by value so that they live in the coroutine frame and stay valid while the
// migration is suspended. The flag is set after the awaited call has finished, which gives the
// waiting test something to poll.
Engine::Task<> RunAndMark(std::string fbId, std::string backendId, bool* done) {
    co_await UDB::MigrateFirebaseData(std::move(fbId), std::move(backendId), "---");
    *done = true;
}

// Holds a folder of old saves inside the test world's data directory, so the files of one test do
// not reach the next. The helpers build names as prefix plus device id, for example
// "user_asset_old-device".
class OldSaveMigrationTest : public FacadeWorld {
protected:
    OldSaveMigrationTest() {
        // The migration finds its files through these two statics, so they must name the same
        // folder and device as the helpers before a test calls MigrateUserOldData.
        folder = (world.dataDir() / "old").string();
        Constant::persistentDataPath = folder;
        Constant::deviceUniqueIdentifier = kDevice;
    }
    std::string Name(const char* prefix) const { return std::string(prefix) + kDevice; }
    std::string Path(const char* prefix) const { return FileStore::PathOf(folder, Name(prefix)); }
    // Writes a well-formed old file through FileStore, in the form the migration expects to read.
    // Damaged content has to go through OldBytes instead.
    void Old(const char* prefix, const std::string& json) {
        ASSERT_TRUE(FileStore::WriteText(folder, Name(prefix), json));
    }
    // Puts bytes on disk without FileStore's encoding. A plain stream does not create directories,
    // hence the explicit call, and binary mode keeps the bytes exact for the later comparison.
    void OldBytes(const char* prefix, const std::string& bytes) {
        fs::create_directories(folder);
        std::ofstream(Path(prefix), std::ios::binary) << bytes;
    }
    // Starts the migration and drives the test world until it ends or the limit in seconds passes.
    // The result is read from the shared static where the migration leaves its bundle; it is null
    // when there is none.
    std::shared_ptr<UserDatabase> MigrateCloud(const std::string& fbId, const std::string& backendId = "uid-1",
                                               float limit = 3) {
        bool done = false;
        Engine::Run(RunAndMark(fbId, backendId, &done));
        EXPECT_TRUE(world.RunUntil([&] { return done; }, limit));
        return UDB::oldUserDatabaseFacebook;
    }
    std::string folder;
};

TEST_F(OldSaveMigrationTest, OnlyTheAssetFileGivesAnOldBundleWhoseFileGoesOnceTheMergedPlayerIsSaved) {
    Old("user_asset_", R"({"gem":77})");
    auto db = UDB::MigrateUserOldData();
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->isOldData);
    ASSERT_TRUE(db->userAsset);
    EXPECT_EQ(db->userAsset->gem, 77);
    // A record whose file is absent stays null, so code that merges the bundle has to test each
    // pointer before use.
    EXPECT_FALSE(db->user || db->userTask || db->userTemp || db->userProgress || db->userScore || db->tutorial);
    EXPECT_TRUE(fs::exists(Path("user_asset_"))) << "nothing goes before the merged player is saved";

    controller->MigrateData(db.get());
    EXPECT_FALSE(fs::exists(Path("user_asset_")));
    EXPECT_EQ(UDB::UserAssetPrimaryCurrency(), 77);
    // Reads the player back from the local store, which shows that gem 77 was written there and
    // not just set on the player in memory.
    auto stored = controller->GetUserLocal(Player().ID());
    EXPECT_EQ(stored.UserAssetData()->gem, 77);
    EXPECT_FALSE(UDB::MigrateUserOldData()) << "read once";
}

TEST_F(OldSaveMigrationTest, WithoutOldFilesThereIsNoBundleAndTheFoldersAreFilledFromTheApplication) {
    // Both statics are emptied to make the call fill them from the application; the fixture had
    // set them to its own values.
    Constant::persistentDataPath.clear();
    Constant::deviceUniqueIdentifier.clear();
    EXPECT_FALSE(UDB::MigrateUserOldData());
    EXPECT_EQ(Constant::persistentDataPath, Engine::Application::persistentDataPath());
    EXPECT_EQ(Constant::deviceUniqueIdentifier, Engine::Application::deviceUniqueIdentifier());
}

TEST_F(OldSaveMigrationTest, AllSevenFilesAreReadEachIntoItsRecord) {
    Old("user_", R"({"userName":"Old Chef"})");
    Old("user_asset_", R"({"gem":5})");
    Old("user_task_", R"({"currentTask":2})");
    Old("user_temp_", R"({"previousGameState":[4]})");
    Old("user_progress_", R"({"currentCountry":"NewYork"})");
    Old("user_score_",
        R"({"listHighScore":[{"countryId":1,"listScore":[{"level":3,"coin":90}],"listBonusScore":[]}]})");
    Old("user_tutorial_", R"({"tutorialSteps":[]})");
    auto db = UDB::MigrateUserOldData();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->user && db->userAsset && db->userTask && db->userTemp && db->userProgress && db->userScore &&
                db->tutorial);
    EXPECT_EQ(db->user->userName, "Old Chef");
    EXPECT_EQ(db->userTemp->previousGameState, std::vector<int>{4});
    EXPECT_EQ(db->userProgress->currentCountry, "NewYork");
    EXPECT_EQ(db->userScore->listHighScore.at(0).listScore.at(0).coin, 90);
    // The bundle carries the names of the files it came from, one for each of the seven prefixes
    // written above.
    EXPECT_EQ(db->oldFileNames.size(), 7u);
}

TEST_F(OldSaveMigrationTest, OneFileThatCannotBeReadGivesNoneAndKeepsEveryOldFileAsItWas) {
    struct Case {
        const char* name;
        std::string bytes;  // of the progress file
    };
    // The text is encoded properly first and then loses its last four bytes, so the beginning is
    // as FileStore wrote it and the end is missing.
    std::string truncated = FileStore::Encode(R"({"currentCountry":"NewYork"})");
    truncated.resize(truncated.size() - 4);
    // The cases fail at successive depths: bytes that FileStore did not write, an encoded text cut
    // short, a decoded text that is not JSON, JSON whose field has the wrong type, and JSON that
    // is an array where an object is needed.
    const Case cases[] = {
        {"foreign header", "PK\x03\x04 a zip file, not ours"},
        {"truncated", truncated},
        {"no JSON", FileStore::Encode("not json")},
        {"not its record", FileStore::Encode(R"({"currentCountry":5})")},
        {"no record at all", FileStore::Encode("[1,2]")},
    };
    for (const auto& k : cases) {
        // A good asset file lies beside the bad progress file in each round. The migration must
        // still return nothing, because a bundle with a part missing would lead to the old files
        // being removed after the merge.
        Old("user_asset_", R"({"gem":5})");
        OldBytes("user_progress_", k.bytes);
        // The raw bytes are taken before the call, so the check below also catches a file that was
        // rewritten, not just one that was deleted.
        const auto asset = Engine::Assets::ReadFile(Path("user_asset_"));
        EXPECT_FALSE(UDB::MigrateUserOldData()) << k.name;
        world.ExpectLogged(Engine::LogLevel::Error, Path("user_progress_"));
        EXPECT_EQ(Engine::Assets::ReadFile(Path("user_asset_")), asset) << k.name;
        EXPECT_EQ(Engine::Assets::ReadFile(Path("user_progress_")), k.bytes) << k.name;
        // ExpectLogged has consumed the one expected error, so anything still in the list would be
        // a second report of the same failure.
        EXPECT_TRUE(Engine::LogSink::UnconsumedErrors().empty()) << k.name << ": one error only";
    }
    // Oversized: refused before it is read.
    fs::resize_file(Path("user_progress_"), 17u * 1024 * 1024);
    EXPECT_FALSE(UDB::MigrateUserOldData());
    world.ExpectLogged(Engine::LogLevel::Error, "too big");
    EXPECT_TRUE(fs::exists(Path("user_progress_")));
}

TEST_F(OldSaveMigrationTest, ARefusedOrInMemorySaveKeepsTheOldFiles) {
    Old("user_asset_", R"({"gem":9})");
    // With this flag set MigrateData does not get a stored player, so it leaves the old files and
    // warns.
    controller->cheatClear = true;
    auto db = UDB::MigrateUserOldData();
    ASSERT_TRUE(db);
    controller->MigrateData(db.get());
    EXPECT_TRUE(fs::exists(Path("user_asset_")));
    world.ExpectLogged(Engine::LogLevel::Warning, "old save files are kept");

    controller->cheatClear = false;
    // An ordinary file stands where the store needs a directory. No database can be created below
    // it, so the store reports that progress will not be kept, and the old files must survive as
    // the lasting copy.
    std::ofstream(world.dataDir() / "plain") << "a file";
    controller->auto_ = std::make_unique<PlayerStore>(world.dataDir() / "plain" / PlayerStore::kFileName);
    world.ExpectLogged(Engine::LogLevel::Error, "progress will not be kept");
    // The files are still there after the first attempt, so the same old save can be read again.
    db = UDB::MigrateUserOldData();
    ASSERT_TRUE(db);
    controller->MigrateData(db.get());
    EXPECT_TRUE(fs::exists(Path("user_asset_")));
    world.ExpectLogged(Engine::LogLevel::Warning, "old save files are kept");
}

TEST_F(OldSaveMigrationTest, AnOldCloudNodeIsReadMemberByMemberWithTheLeaderboardBeside) {
    // Known members go into their records, the unknown "extra" is passed over, and "temp" holds a
    // string where an object is needed, so that one member is dropped with an error while the rest
    // is kept.
    PutCloud("users/fb9", R"({"asset":{"gem":40},"progress":{"currentCountry":"NewYork"},"extra":{"x":1},
                              "temp":"not a record"})");
    PutCloud("leaderboard/fb9", R"({"listHighScore":[{"countryId":1,"listScore":[],"listBonusScore":[]}]})");
    auto db = MigrateCloud("fb9");
    world.ExpectLogged(Engine::LogLevel::Error, "\"temp\" is left out");
    ASSERT_TRUE(db);
    EXPECT_EQ(UDB::oldUserDatabaseFacebookOutcome, OldSaveOutcome::Found);
    EXPECT_TRUE(db->isOldData);
    EXPECT_FALSE(db->user) << "no member is named by the Facebook id";
    EXPECT_FALSE(db->userTemp);
    ASSERT_TRUE(db->userAsset && db->userProgress && db->userScore);
    EXPECT_EQ(db->userAsset->gem, 40);
    EXPECT_EQ(db->userScore->listHighScore.size(), 1u);

    // Here the user record sits under a member named by the Facebook id itself, which is how
    // db->user gets filled. In the node above no member had that name.
    PutCloud("users/fb9", R"({"fb9":{"userName":"Cloud Chef"}})");
    // The number is valid JSON but no score record. The error is logged and the bundle still gets
    // an empty score record rather than a null one.
    PutCloud("leaderboard/fb9", "5");
    db = MigrateCloud("fb9");
    world.ExpectLogged(Engine::LogLevel::Error, "leaderboard/fb9");
    ASSERT_TRUE(db && db->user && db->userScore);
    EXPECT_EQ(db->user->userName, "Cloud Chef");
    EXPECT_TRUE(db->userScore->listHighScore.empty()) << "a leaderboard that cannot be read leaves it fresh";
}

TEST_F(OldSaveMigrationTest, NoNodeABadRootAFailedReadAndBadIdsLeaveNoBundle) {
    // A leftover bundle is planted so that the null result proves the migration clears the static
    // before it looks at the cloud.
    UDB::oldUserDatabaseFacebook = std::make_shared<UserDatabase>();
    EXPECT_FALSE(MigrateCloud("fb-none")) << "an empty node; the last bundle is cleared first";
    EXPECT_EQ(UDB::oldUserDatabaseFacebookOutcome, OldSaveOutcome::None);

    PutCloud("users/fb-list", "[1,2]");
    EXPECT_FALSE(MigrateCloud("fb-list"));
    world.ExpectLogged(Engine::LogLevel::Error, "is no JSON object");
    EXPECT_EQ(UDB::oldUserDatabaseFacebookOutcome, OldSaveOutcome::None);

    // Either id being empty ends in no bundle. An id with slashes and dots would change the node
    // path it is put into, so it is refused with an error that names it.
    EXPECT_FALSE(MigrateCloud("", "uid-1"));
    EXPECT_FALSE(MigrateCloud("fb9", ""));
    EXPECT_FALSE(MigrateCloud("fb/../x"));
    world.ExpectLogged(Engine::LogLevel::Error, "fb/../x");

    // The node exists this time, so the missing bundle comes from the failed read. The outcome
    // keeps the two apart: None for nothing usable there, Failed for a read that did not succeed.
    PutCloud("users/fb9", R"({"asset":{"gem":40}})");
    cloud().Controls().Fail("the test refuses");
    EXPECT_FALSE(MigrateCloud("fb9"));
    world.ExpectLogged(Engine::LogLevel::Error, "the test refuses");
    world.ExpectLogged(Engine::LogLevel::Error, "could not be read");
    EXPECT_EQ(UDB::oldUserDatabaseFacebookOutcome, OldSaveOutcome::Failed);

    cloud().Controls().Clear();
    cloud().Controls().NeverAnswer();
    // The wait is two seconds longer than the default answer deadline, so the deadline runs out
    // and ends the migration before the test's own limit does.
    EXPECT_FALSE(MigrateCloud("fb9", "uid-1", Panterra::DataHelper::AnswerDeadline::defaultSeconds + 2));
    world.ExpectLogged(Engine::LogLevel::Error, "no answer within");
    world.ExpectLogged(Engine::LogLevel::Error, "could not be read");
    EXPECT_EQ(UDB::oldUserDatabaseFacebookOutcome, OldSaveOutcome::Failed);
}

}  // namespace
}  // namespace FacadeTesting
