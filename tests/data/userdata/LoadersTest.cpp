/*
 * Drives UserDataController through its ways to reach a current player: registering one, loading
 * the local row, reading the cloud copy or merging an old save. Tests then compare the places that
 * hold a player, namely the current document, the local row, the preferences and the cloud records
 * under NEW/DATA and NEW/HASH. A read from the cloud ends frames later, so a test has to wait for
 * doneLoadData before it looks at loadOutcome or the current player. A failed read must leave the
 * player and the saves as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/firebase/AnswerDeadline.h"
#include "data/userdata/HashObject.h"
#include "data/userdata/UserDataResolveResponse.h"
#include "data/userdata/UserDatabase.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/task/Routines.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "tests/data/userdata/StoreWorld.h"

namespace StoreTesting {
namespace {

class Loaders : public StoreWorld {
protected:
    // A player saved in the cloud under `uid`, as another install would have left it; its document.
    MainPlayerData CloudPlayer(const std::string& uid, const std::string& id, long gems) {
        // Id and gems are set before PrepareSave, so the hash it returns belongs to the content
        // that goes up. The data and hash records have to form a pair.
        auto doc = MainPlayerData::Register(id, controller->DefaultUser());
        doc.SetFirebaseID(uid);
        doc.UserAssetData()->gem = gems;
        const std::string hash = doc.PrepareSave();
        PutCloud("NEW/DATA/" + uid, doc.ToRawJson());
        PutCloud("NEW/HASH/" + uid, Engine::ToJsonText(HashObject{id, hash}));
        return doc;
    }
    void WaitForLoad() {
        // A failed ASSERT leaves just this helper: after a timeout the calling test goes on to its
        // own checks.
        ASSERT_TRUE(world.RunUntil([&] { return controller->doneLoadData; }, 60));
    }
};

TEST_F(Loaders, FirstStartRegistersFromTheDefaultsAndARestartLoadsTheSamePlayer) {
    world.Step();  // the controller's first frame reads the defaults asset
    EXPECT_EQ(controller->defaultDataUser.primaryCurrency, 50);
    EXPECT_EQ(controller->defaultDataUser.lives, 5);

    auto first = UserDataResolveResponse::Resolve("");
    ASSERT_EQ(first.Result, ResolveDataResult::NEW_USER);
    controller->RegisterNewUser();
    const std::string id = Current().ID();
    // The id is the prefix vx_ and 32 more characters, 35 in all; rfind with position 0 tests for
    // the prefix.
    EXPECT_EQ(id.rfind("vx_", 0), 0u);
    EXPECT_EQ(id.size(), 3u + 32u);
    EXPECT_EQ(Current().UserAssetData()->gem, 50);
    EXPECT_EQ(Current().UserAssetData()->lifeData.life, 5);
    ASSERT_TRUE(Row(id).has_value());
    EXPECT_EQ(Pref(UserDataController::kActiveUserIdKey), std::optional<std::string>(id));
    EXPECT_TRUE(Pref(UserDataController::HashUserDataKey(id)).has_value());
    const std::string saved = Current().ToRawJson();

    Relaunch(world.dataDir());
    auto again = UserDataResolveResponse::Resolve("");
    ASSERT_EQ(again.Result, ResolveDataResult::LOCAL_DATA_ONLY);
    EXPECT_EQ(again.ActiveUserId, id);
    controller->LoadLocalData(again.ActiveUserId);
    // A purely local load is done when the call returns, so no frame has to run first.
    EXPECT_TRUE(controller->doneLoadData);
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    EXPECT_EQ(Current().ToRawJson(), saved);
    EXPECT_EQ(Engine::Routines::CountByTag(UserDataController::kAutoSaveTag), 1) << "every load starts the auto save";
}

TEST_F(Loaders, DefaultsComeFromTheAssetTheSceneNamesOrTheInlineText) {
    // The list has two records and the first one is used: 7 and 2, not 9 and 9.
    controller->defaultUserData.data = R"([{"primaryCurrency":7,"lives":2},{"primaryCurrency":9,"lives":9}])";
    world.Step();
    EXPECT_EQ(controller->defaultDataUser.primaryCurrency, 7);
    EXPECT_EQ(controller->defaultDataUser.lives, 2);

    auto* other = Engine::GameObject::Create("Other")->AddComponent<UserDataController>();
    other->defaultUserData.data = "not json";
    // Called before this controller has had a frame, so the text is read on demand. Text that is
    // not JSON gives a currency of 0 and two errors, one for the text and one for the absent
    // record.
    EXPECT_EQ(other->DefaultUser().primaryCurrency, 0);
    world.ExpectLogged(Engine::LogLevel::Error, "defaultUserData: not valid JSON");
    world.ExpectLogged(Engine::LogLevel::Error,
                       "The new player's defaults (defaultUserData) hold no UserDefault record");
}

// Builds its own world instead of using the fixture, because here the controller has to come from
// the scene file and be found through the locator.
TEST(UserDataScene, TheSceneNamesTheDefaultsAssetAndTheGameStartsWithItsGemsAndLives) {
    Engine::TestWorld world;
    world.LoadScene("tests/fixtures/userdata/user_data_scene.json");
    auto* controller = ServiceLocator::Instance().Resolve<UserDataController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->defaultUserData.assetKey, "data/defaultUserData");
    world.Step();
    EXPECT_EQ(controller->defaultDataUser.primaryCurrency, 50);
    EXPECT_EQ(controller->defaultDataUser.lives, 5);
    controller->RegisterNewUser();
    EXPECT_EQ(MainPlayerData::currentPlayer->UserAssetData()->gem, 50);
    EXPECT_EQ(MainPlayerData::currentPlayer->UserAssetData()->lifeData.life, 5);
}

TEST_F(Loaders, AMissingLocalRowGivesANewPlayerUnderTheSameId) {
    // The new player takes over the requested id instead of a generated one, so a lookup by that
    // id finds a row again.
    controller->LoadLocalData("vx_gone");
    world.ExpectLogged(Engine::LogLevel::Error, "Local User Data Lost vx_gone Reg New One! Please check why!");
    EXPECT_EQ(Current().ID(), "vx_gone");
    EXPECT_TRUE(Row("vx_gone").has_value());
}

// The outer document parses, but UserAsset holds a nested text that is not JSON. The new player
// goes by the same id, so its save takes the place of the old row; the file set aside has to match
// the old text byte for byte.
TEST_F(Loaders, AnUnreadableLocalRowIsKeptAsideBeforeAnythingReplacesIt) {
    controller->auto_->AddOrUpdatePlayer("vx_bad", R"({"ID":"vx_bad","UserAsset":"{not a record"})");
    controller->LoadLocalData("vx_bad");
    world.ExpectLogged(Engine::LogLevel::Error,
                       "Player document could not be read: player document \"UserAsset\": not valid JSON");
    world.ExpectLogged(Engine::LogLevel::Error, "The local save of vx_bad could not be read");
    world.ExpectLogged(Engine::LogLevel::Error, "Local User Data Lost vx_bad Reg New One!");
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    EXPECT_EQ(Current().ID(), "vx_bad");
    int kept = 0;
    for (auto& f : std::filesystem::directory_iterator(world.dataDir() / "unreadable")) {
        ++kept;
        EXPECT_EQ(Engine::Assets::ReadFile(f.path()),
                  std::optional<std::string>(R"({"ID":"vx_bad","UserAsset":"{not a record"})"));
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(Loaders, RegisterNewUserSyncUploadsTheNewPlayer) {
    const std::string uid = SignUp("new@example.test");
    controller->RegisterNewUserSync(uid);
    EXPECT_TRUE(controller->doneLoadData);
    EXPECT_EQ(Current().FirebaseID(), uid);
    auto cloud = Cloud("NEW/DATA/" + uid);
    ASSERT_TRUE(cloud.has_value());
    auto up = MainPlayerData::parseFromJson(*cloud);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->ID(), Current().ID());
    EXPECT_EQ(up->FirebaseID(), uid);
    // A missing record becomes an empty object, so the comparisons fail without reading an absent
    // value.
    auto hash = Engine::FromJsonText<HashObject>(Cloud("NEW/HASH/" + uid).value_or("{}"));
    EXPECT_EQ(hash.localId, Current().ID());
    EXPECT_EQ(Pref(UserDataController::HashUserDataKey(Current().ID())), std::optional<std::string>(hash.hash));
}

// The player comes out of the cloud document with its own id, vx_remote. It is then saved to the
// local row and sent back up, so the hash in the cloud ends equal to savedHash.
TEST_F(Loaders, TheCloudCopyIsLoadedSavedLocallyAndWrittenBack) {
    const std::string uid = SignUp("remote@example.test");
    auto remote = CloudPlayer(uid, "vx_remote", 640);
    controller->LoadRemoteDataSync(uid);
    EXPECT_FALSE(controller->doneLoadData) << "the load waits for the cloud";
    WaitForLoad();
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    EXPECT_EQ(Current().ID(), "vx_remote");
    EXPECT_EQ(Current().UserAssetData()->gem, 640);
    EXPECT_EQ(StoredPlayer("vx_remote")->UserAssetData()->gem, 640);
    auto hash = Engine::FromJsonText<HashObject>(Cloud("NEW/HASH/" + uid).value_or("{}"));
    EXPECT_EQ(hash.hash, controller->savedHash) << "the forced save after the load writes the cloud too";
}

TEST_F(Loaders, ACloudReadThatFailsOrNeverAnswersChangesNothing) {
    const std::string uid = SignUp("offline@example.test");
    CloudPlayer(uid, "vx_cloud", 10);
    controller->RegisterNewUser();
    Current().SetFirebaseID(uid);  // linked, so a save after a mistaken load would go over the cloud copy
    // The second argument keeps this save out of the cloud, where the record stays that of
    // vx_cloud. The text in before is taken after the save, so it can be compared with the stored
    // row as well.
    controller->SaveCurrentPlayer(true, false);
    const std::string local = Current().ID();
    const std::string before = Current().ToRawJson();

    cloud().Controls().Fail("permission denied");
    controller->LoadRemoteDataSync(uid);
    WaitForLoad();
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Failed);
    EXPECT_NE(controller->loadError.find("permission denied"), std::string::npos);
    EXPECT_EQ(Current().ID(), local);
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"NEW/DATA/" + uid + "\" failed: permission denied");
    world.ExpectLogged(Engine::LogLevel::Error,
                       "Loading the player failed: the cloud copy could not be read: permission denied");

    cloud().Controls().Clear();
    cloud().Controls().NeverAnswer();
    // With a limit of 3 seconds the load is still open after 2.5 and then ends as failed.
    UserDataController::remoteReadTimeoutSeconds = 3;
    controller->LoadRemoteDataSync(uid);
    world.RunFor(2.5f);
    // The flag was true after the previous load, so false here shows that a new load clears it.
    EXPECT_FALSE(controller->doneLoadData);
    WaitForLoad();
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Failed);
    EXPECT_EQ(Current().ToRawJson(), before);
    EXPECT_EQ(StoredPlayer(local)->ToRawJson(), before);
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"NEW/DATA/" + uid + "\" failed: no answer within 3 s");
    world.ExpectLogged(Engine::LogLevel::Error,
                       "Loading the player failed: the cloud copy could not be read: no answer within 3 s");

    cloud().Controls().Clear();
    auto hash = Engine::FromJsonText<HashObject>(Cloud("NEW/HASH/" + uid).value_or("{}"));
    EXPECT_EQ(hash.localId, "vx_cloud") << "the cloud copy was not overwritten";
}

TEST_F(Loaders, ACloudTextThatCannotBeReadNeverReplacesTheLocalPlayer) {
    const std::string uid = SignUp("broken@example.test");
    controller->RegisterNewUser();
    const std::string before = Current().ToRawJson();
    // All three are valid JSON on the outside: a plain string, a document whose nested UserAsset
    // breaks off, and a list. None is a player document, so parsing the outer text alone would not
    // catch them.
    for (const char* broken : {R"("just a text")", R"({"ID":"vx_x","UserAsset":"{\"gem\":"})", R"([1,2])"}) {
        PutCloud("NEW/DATA/" + uid, broken);
        const auto stored = Cloud("NEW/DATA/" + uid);
        controller->LoadRemoteDataSync(uid);
        WaitForLoad();
        EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Failed) << broken;
        EXPECT_EQ(Current().ToRawJson(), before) << broken;
        EXPECT_EQ(Cloud("NEW/DATA/" + uid), stored) << "left as it was";
        world.ExpectLogged(Engine::LogLevel::Error, "Player document could not be read: ");
        world.ExpectLogged(Engine::LogLevel::Error, "Loading the player failed: the cloud copy could not be read: ");
    }
}

TEST_F(Loaders, NoCloudCopyLeavesTheCurrentPlayerAsItWas) {
    const std::string uid = SignUp("empty@example.test");
    controller->LoadRemoteDataSync(uid);
    WaitForLoad();
    // An absent record gives NoCloudSave and not Failed, which keeps "nothing there" apart from
    // "could not be read". No player is made and nothing is uploaded.
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::NoCloudSave);
    EXPECT_FALSE(MainPlayerData::currentPlayer) << "at start-up: still no player";
    EXPECT_FALSE(Cloud("NEW/DATA/" + uid).has_value());

    // The slash would make the id more than one path key, so the load is refused and ends as a
    // failure.
    controller->LoadRemoteDataSync("bad/id");
    WaitForLoad();
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Failed);
    world.ExpectLogged(Engine::LogLevel::Error,
                       "Refused a cloud path built from \"NEW/DATA/\" and an id: '/' in the key \"bad/id\"");
    world.ExpectLogged(Engine::LogLevel::Error, "Loading the player failed: \"bad/id\" is not a backend user id");
}

// A blank player starts with 50 gems, so 900 in memory, in the cloud and in the local row shows
// that the cloud copy was taken.
TEST_F(Loaders, ALostLocalRowOfALinkedPlayerLoadsTheCloudCopyInsteadOfUploadingABlankOne) {
    const std::string uid = SignUp("lost@example.test");
    auto remote = CloudPlayer(uid, "vx_lost", 900);
    // The preferences survived, the database row did not.
    controller->LoadLocalDataSync("vx_lost", uid);
    // The loss is reported within the call, before a further frame runs.
    world.ExpectLogged(Engine::LogLevel::Error, "Local User Data Lost vx_lost");
    WaitForLoad();
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    EXPECT_EQ(Current().UserAssetData()->gem, 900);
    auto up = MainPlayerData::parseFromJson(Cloud("NEW/DATA/" + uid).value_or(""));
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->UserAssetData()->gem, 900);
    EXPECT_EQ(StoredPlayer("vx_lost")->UserAssetData()->gem, 900);

    // With nothing in the cloud either, the new player under that id is what is left to save.
    const std::string uid2 = SignUp("lost2@example.test");
    controller->LoadLocalDataSync("vx_lost2", uid2);
    world.ExpectLogged(Engine::LogLevel::Error, "Local User Data Lost vx_lost2");
    WaitForLoad();
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    EXPECT_EQ(Current().ID(), "vx_lost2");
    EXPECT_EQ(Current().UserAssetData()->gem, 50);
    EXPECT_TRUE(Cloud("NEW/DATA/" + uid2).has_value());
}

TEST_F(Loaders, ALinkedStartWithNoSaveAnywhereRegistersAPlayerWithAnIdOfItsOwn) {
    const std::string uid = SignUp("blank@example.test");
    auto r = UserDataResolveResponse::Resolve("");
    ASSERT_EQ(r.Result, ResolveDataResult::LOCAL_DATA_SYNC);
    ASSERT_EQ(r.ActiveUserId, "");
    controller->LoadLocalDataSync(r.ActiveUserId, uid);
    // Read without waiting, as this way ends within the call. The player gets a generated id,
    // which also becomes the active one in the preferences.
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    EXPECT_EQ(Current().ID().rfind("vx_", 0), 0u);
    EXPECT_FALSE(Row("").has_value());
    EXPECT_EQ(Pref(UserDataController::kActiveUserIdKey), std::optional<std::string>(Current().ID()));
    EXPECT_TRUE(Cloud("NEW/DATA/" + uid).has_value());
}

// The merge clears isOldData on the source, marks the player as migrated and saves it. The second
// database is left without the flag, and the player made for it stays unsaved.
TEST_F(Loaders, AnOldSaveMergesIntoANewPlayer) {
    Panterra::UserData::UserDatabase old;
    old.isOldData = true;
    UserAsset asset;
    asset.gem = 1234;
    old.userAsset = asset;
    controller->MigrateData(&old);
    EXPECT_FALSE(old.isOldData);
    EXPECT_TRUE(Current().Migrated());
    EXPECT_EQ(Current().UserAssetData()->gem, 1234);
    EXPECT_EQ(StoredPlayer(Current().ID())->UserAssetData()->gem, 1234);

    // Nothing to merge: a new current player, not saved.
    world.Step();  // a new id comes from a later clock reading
    Panterra::UserData::UserDatabase none;
    controller->MigrateData(&none);
    // Needs an id other than the first player's, or the lookup would find that player's row.
    EXPECT_FALSE(Row(Current().ID()).has_value());
}

TEST_F(Loaders, AnOldFacebookSaveGoesToTheCloudAndItsHashIsReturned) {
    const std::string uid = SignUp("fb@example.test");
    Panterra::UserData::UserDatabase old;
    old.isOldData = true;
    UserAsset asset;
    asset.gem = 77;
    old.userAsset = asset;
    // Unlike MigrateData this hands back the hash and leaves the current player alone. The merged
    // document goes to the cloud under uid, and the hash record there carries its local id.
    const std::string hash = controller->MigrateDataFacebook(&old, uid);
    EXPECT_FALSE(MainPlayerData::currentPlayer) << "the merged player is not made current";
    auto stored = Engine::FromJsonText<HashObject>(Cloud("NEW/HASH/" + uid).value_or("{}"));
    EXPECT_EQ(stored.hash, hash);
    auto up = MainPlayerData::parseFromJson(Cloud("NEW/DATA/" + uid).value_or(""));
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->UserAssetData()->gem, 77);
    EXPECT_EQ(up->FirebaseID(), uid);
    EXPECT_EQ(up->ID(), stored.localId);

    // No old data: nothing goes up, a hash still comes back.
    const std::string uid2 = SignUp("fb2@example.test");
    Panterra::UserData::UserDatabase none;
    // The returned hash is no proof of an upload, since it comes back even when nothing went up.
    EXPECT_FALSE(controller->MigrateDataFacebook(&none, uid2).empty());
    EXPECT_FALSE(Cloud("NEW/DATA/" + uid2).has_value());
}

TEST_F(Loaders, ABackendIdThatIsNoPlainKeyIsNeverWrittenTo) {
    controller->RegisterNewUser();
    Current().SetFirebaseID("a/../b");
    // The save reports true though both cloud writes are refused, so the result does not tell
    // whether the cloud was reached.
    EXPECT_TRUE(controller->SaveCurrentPlayer(true, true));
    world.ExpectLogged(Engine::LogLevel::Error, "Refused a cloud path built from \"NEW/DATA/\"");
    world.ExpectLogged(Engine::LogLevel::Error, "Refused a cloud path built from \"NEW/HASH/\"");
    EXPECT_FALSE(Cloud("NEW/DATA/a").has_value());
    EXPECT_FALSE(Cloud("NEW/b").has_value());
}

// The hash record says whose save the cloud holds. Another player's id there blocks the write; the
// player's own id with an outdated hash lets it through, and the record then shows savedHash.
TEST_F(Loaders, TheSessionCheckWritesTheCloudCopyOnlyOverItsOwnPlayersHash) {
    const std::string uid = SignUp("session@example.test");
    controller->RegisterNewUserSync(uid);
    const std::string id = Current().ID();
    // The check spans frames, so the world runs until its task has ended. ASSERT needs a function
    // that returns void, which this lambda does.
    auto check = [&] {
        auto task = Engine::Run(controller->checkMatchSession(true), controller);
        ASSERT_TRUE(world.RunUntil([&] { return !task.IsRunning(); }, 5));
    };
    auto cloudHash = [&] { return Engine::FromJsonText<HashObject>(Cloud("NEW/HASH/" + uid).value_or("{}")); };

    PutCloud("NEW/HASH/" + uid, R"({"localId":"vx_someone_else","hash":"h"})");
    check();
    EXPECT_EQ(cloudHash().localId, "vx_someone_else");

    PutCloud("NEW/HASH/" + uid, Engine::ToJsonText(HashObject{id, "older"}));
    check();
    EXPECT_EQ(cloudHash().hash, controller->savedHash);

    // Set again because the check before has replaced the record, so an unwanted write would show
    // up as a changed id.
    PutCloud("NEW/HASH/" + uid, R"({"localId":"vx_someone_else","hash":"h"})");
    cloud().Controls().Fail("offline");
    check();
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"NEW/HASH/" + uid + "\" failed: offline");
    cloud().Controls().Clear();
    EXPECT_EQ(cloudHash().localId, "vx_someone_else") << "a failed read is not taken for an empty one";
}

namespace {
// Records every change of the data-loading lock.
class RecordingLocks : public PopupController {
public:
    std::vector<bool> lock2;
    void LockScene2(bool value) override {
        lock2.push_back(value);
        // Passed on to the base, so the lock still works while it is recorded.
        PopupController::LockScene2(value);
    }
};
}  // namespace

// Three ways out are tried: no signed-in user, a finished save and a failed read. Each must set
// the lock once and release it once, or the lock would stay on after the check.
TEST_F(Loaders, TheSessionCheckHoldsTheDataLockOnEveryWayOut) {
    auto* popups = Engine::GameObject::Create("Popups")->AddComponent<RecordingLocks>();
    auto check = [&] {
        auto task = Engine::Run(controller->checkMatchSession(true), controller);
        ASSERT_TRUE(world.RunUntil([&] { return !task.IsRunning(); }, 5));
    };
    controller->RegisterNewUser();
    check();  // no signed-in backend user
    EXPECT_EQ(popups->lock2, (std::vector<bool>{true, false}));

    const std::string uid = SignUp("locks@example.test");
    controller->RegisterNewUserSync(uid);
    popups->lock2.clear();
    // The task runs up to its first wait when started, so the lock is already held before a frame
    // has passed.
    auto task = Engine::Run(controller->checkMatchSession(true), controller);
    EXPECT_EQ(popups->lock2, std::vector<bool>{true}) << "held while the read is out";
    ASSERT_TRUE(world.RunUntil([&] { return !task.IsRunning(); }, 5));
    EXPECT_EQ(popups->lock2, (std::vector<bool>{true, false}));  // after the save

    popups->lock2.clear();
    cloud().Controls().Fail("offline");
    check();
    cloud().Controls().Clear();
    world.ExpectLogged(Engine::LogLevel::Error, "failed: offline");
    EXPECT_EQ(popups->lock2, (std::vector<bool>{true, false}));
}

TEST_F(Loaders, TheConflictCallbackRunsOnce) {
    int calls = 0;
    bool value = false;
    controller->showConflictPopup([&](bool v) {
        ++calls;
        value = v;
    });
    // The first answer uses up the callback: the later false neither raises the count nor changes
    // the value.
    controller->OnCallbackConflict(true);
    controller->OnCallbackConflict(false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(value);
}

TEST_F(Loaders, TheServiceIsRegisteredWhileItLives) {
    EXPECT_EQ(ServiceLocator::Instance().Resolve<UserDataController>(), controller);
    Engine::Destroy(&controller->gameObject());
    // A frame passes so that the destruction takes effect before the locator is asked.
    world.Step();
    EXPECT_FALSE(ServiceLocator::Instance().Contains<UserDataController>());
}

}  // namespace
}  // namespace StoreTesting
