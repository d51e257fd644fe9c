/*
 * Drives the controller's save by direct calls, focus loss, quit and the auto save loop, and
 * checks what reaches the stored row, the preferences and the cloud copy. Many tests first put a
 * marker into those places and then look whether it is still there, which tells a save that wrote
 * nothing from one that wrote the same content again. Cloud effects need a linked player, so such
 * tests call Linked first and plant the cloud marker after it, because Linked itself writes the
 * cloud. The last tests make the store's commit fail, to show that progress stays in memory and is
 * written by a later save.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/userdata/HashObject.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/db/DbError.h"
#include "engine/task/Routines.h"
#include "tests/data/userdata/StoreWorld.h"

namespace StoreTesting {
namespace {

class SaveCycle : public StoreWorld {
protected:
    // A registered, saved player; its id.
    std::string Registered() {
        // Registering already saves: right after it the row, the active id and the hash preference
        // are in place.
        controller->RegisterNewUser();
        return Current().ID();
    }
    // Puts a marker over the stored row and log, so a test can tell whether a save wrote them again.
    void MarkStored(const std::string& id) {
        // Written straight to the store, past the controller, so savedHash still describes the
        // real player and an unforced save still finds its content unchanged.
        controller->auto_->AddOrUpdatePlayer(id, R"({"marker":true})");
        // With this entry as the newest, GetLastLoginUserID answers "marker" until a save logs the
        // real id again.
        controller->auto_->AddLogGame("marker", 1);
        Engine::PlayerPrefs::SetString(UserDataController::HashUserDataKey(id), "marker");
        Engine::PlayerPrefs::SetString(UserDataController::kActiveUserIdKey, "marker");
    }
    // A missing row also differs from the marker and counts as rewritten, so the answer means
    // something only after MarkStored with the same id.
    bool RowRewritten(const std::string& id) { return Row(id) != std::optional<std::string>(R"({"marker":true})"); }
    void MarkCloud(const std::string& uid) {
        PutCloud("NEW/DATA/" + uid, R"({"marker":true})");
        PutCloud("NEW/HASH/" + uid, R"({"localId":"marker","hash":"marker"})");
    }
    // Looks at the data entry only; the hash entry has to be checked apart. A missing entry counts
    // as rewritten.
    bool CloudRewritten(const std::string& uid) {
        return Cloud("NEW/DATA/" + uid) != std::optional<std::string>(R"({"marker":true})");
    }
    // Links the current player to a new backend account, as the account link does.
    std::string Linked() {
        const std::string uid = SignUp("player@example.test");
        Current().SetFirebaseID(uid);
        // Forced, so the cloud copy is written now, and the thirty-second wait for unforced cloud
        // writes starts here.
        EXPECT_TRUE(controller->SaveCurrentPlayer(true, true));
        return uid;
    }
};

TEST_F(SaveCycle, AnUnchangedPlayerIsWrittenOnlyWhenForced) {
    const std::string id = Registered();
    EXPECT_EQ(Pref(UserDataController::kActiveUserIdKey), std::optional<std::string>(id));
    const auto hash = Pref(UserDataController::HashUserDataKey(id));
    ASSERT_TRUE(hash.has_value());
    EXPECT_EQ(*hash, controller->savedHash);
    EXPECT_EQ(controller->GetLastLoginUserID(), std::optional<std::string>(id));

    MarkStored(id);
    world.RunFor(1);
    // True means that nothing went wrong, not that something was written: the content matches
    // savedHash, so the row, the log and the preferences all keep their markers.
    EXPECT_TRUE(controller->SaveCurrentPlayer(false, false));
    EXPECT_FALSE(RowRewritten(id));
    EXPECT_EQ(controller->GetLastLoginUserID(), std::optional<std::string>("marker"));
    EXPECT_EQ(Pref(UserDataController::kActiveUserIdKey), std::optional<std::string>("marker"));

    // Forcing skips the comparison with savedHash, and all the marked places get their real values
    // back.
    EXPECT_TRUE(controller->SaveCurrentPlayer(true, false));
    EXPECT_EQ(Row(id), std::optional<std::string>(Current().ToRawJson()));
    EXPECT_EQ(controller->GetLastLoginUserID(), std::optional<std::string>(id));
    EXPECT_EQ(Pref(UserDataController::kActiveUserIdKey), std::optional<std::string>(id));
    EXPECT_EQ(Pref(UserDataController::HashUserDataKey(id)), hash) << "unchanged content keeps its hash";

    // A change is written by the unforced save, with a new hash.
    MarkStored(id);
    // Changing the player is enough; no call has to report it, because the next save compares the
    // content's new hash with the saved one.
    Current().UserAssetData()->gem += 5;
    EXPECT_TRUE(controller->SaveCurrentPlayer(false, false));
    EXPECT_TRUE(RowRewritten(id));
    EXPECT_NE(Pref(UserDataController::HashUserDataKey(id)), hash);
    EXPECT_EQ(StoredPlayer(id)->UserAssetData()->gem, Current().UserAssetData()->gem);
}

TEST_F(SaveCycle, TheSaveTakesThisDevicesIdAndTheCurrentVersion) {
    const std::string id = Registered();
    Current().SetDeviceID("another-device");
    // An older version on the player must not survive the save, which stores 2 whatever was set
    // here.
    Current().Set("Version", 1);
    ASSERT_TRUE(controller->SaveCurrentPlayer(true, false));
    auto stored = StoredPlayer(id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->DeviceID(), Engine::Application::deviceUniqueIdentifier());
    EXPECT_EQ(stored->Version(), 2);
    // The hash text starts with the device id, ended by the first '~'. For a device "abc" and a
    // hash "abc~...", find gives 3 and substr(0, 3) gives "abc".
    EXPECT_EQ(controller->savedHash.substr(0, controller->savedHash.find('~')),
              Engine::Application::deviceUniqueIdentifier());
}

TEST_F(SaveCycle, NothingIsSavedWithoutAPlayerOrAfterTheDebugReset) {
    // Even a forced save answers false when there is no current player, and it leaves no log entry
    // behind.
    EXPECT_FALSE(controller->SaveCurrentPlayer(true, true));
    EXPECT_FALSE(controller->GetLastLoginUserID().has_value());

    const std::string id = Registered();
    MarkStored(id);
    // From here on this flag alone must hold back each way to save; the gem change below makes
    // sure that unchanged content is not the reason.
    controller->cheatClear = true;
    Current().UserAssetData()->gem = 999;
    EXPECT_FALSE(controller->SaveCurrentPlayer(true, true));
    EXPECT_FALSE(controller->SaveCurrentPlayer(false, false));
    Engine::Application::RaiseFocus(false);
    Engine::Application::RaiseQuit();
    // Twenty seconds cover at least one turn of the fifteen-second auto save.
    world.RunFor(20);
    EXPECT_FALSE(RowRewritten(id));
    EXPECT_EQ(Pref(UserDataController::kActiveUserIdKey), std::optional<std::string>("marker"));

    controller->AfterLocalOnly();
    world.ExpectLogged(Engine::LogLevel::Error, "Something Went Wrong Please Check Log!");
}

TEST_F(SaveCycle, AnUnlinkedPlayerNeverTouchesTheCloud) {
    Registered();
    const std::string uid = SignUp("unlinked@example.test");  // signed in, but the player holds no backend id
    MarkCloud(uid);
    // Leaving out the cloud is no failure for an unlinked player: the local save succeeded, so the
    // answer is true. Being signed in is not enough, the player itself must hold the backend id.
    EXPECT_TRUE(controller->SaveCurrentPlayer(true, true));
    Engine::Application::RaiseFocus(false);
    EXPECT_FALSE(CloudRewritten(uid));
}

TEST_F(SaveCycle, FocusLossWritesTheCloudCopyAndQuitDoesNot) {
    const std::string id = Registered();
    const std::string uid = Linked();

    MarkCloud(uid);
    Current().UserAssetData()->gem = 321;
    // Linked wrote the cloud only moments ago, so this write shows that focus loss does not keep
    // the thirty-second wait.
    Engine::Application::RaiseFocus(false);
    auto data = Cloud("NEW/DATA/" + uid);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, Current().ToRawJson());
    // A missing entry is read as an empty object, so the checks below fail with readable values.
    auto hash = Engine::FromJsonText<HashObject>(Cloud("NEW/HASH/" + uid).value_or("{}"));
    // localId is the player's own id, not the backend uid under which the entry is stored. The
    // same hash must stand in the cloud, in savedHash and in the preference.
    EXPECT_EQ(hash.localId, id);
    EXPECT_EQ(hash.hash, controller->savedHash);
    EXPECT_EQ(hash.hash, Pref(UserDataController::HashUserDataKey(id)));
    EXPECT_EQ(StoredPlayer(id)->UserAssetData()->gem, 321);

    MarkCloud(uid);
    MarkStored(id);
    Engine::Application::RaiseFocus(true);  // regaining focus saves nothing
    EXPECT_FALSE(RowRewritten(id));

    Current().UserAssetData()->gem = 322;
    // Quitting writes the changed row locally and leaves the cloud marker alone.
    Engine::Application::RaiseQuit();
    EXPECT_FALSE(CloudRewritten(uid));
    EXPECT_EQ(StoredPlayer(id)->UserAssetData()->gem, 322);
}

TEST_F(SaveCycle, AnUnforcedCloudWriteWaitsThirtySecondsAfterTheLast) {
    Registered();
    const std::string uid = Linked();  // a forced cloud write now
    MarkCloud(uid);
    Current().UserAssetData()->gem = 1;
    // The local part of this save is not held back; only its cloud part waits, and that does not
    // make the answer false.
    EXPECT_TRUE(controller->SaveCurrentPlayer(false, true));
    EXPECT_FALSE(CloudRewritten(uid)) << "within 30 seconds";
    Engine::Clock::Advance(29);
    EXPECT_TRUE(controller->SaveCurrentPlayer(false, true));
    EXPECT_FALSE(CloudRewritten(uid));
    // 29 + 1.5 = 30.5 seconds since the forced write, just past the wait. The save refused at 29
    // seconds did not start the wait anew, or this one would be refused too.
    Engine::Clock::Advance(1.5);
    Current().UserAssetData()->gem = 2;
    EXPECT_TRUE(controller->SaveCurrentPlayer(false, true));
    EXPECT_TRUE(CloudRewritten(uid));

    MarkCloud(uid);
    EXPECT_TRUE(controller->SaveCurrentPlayer(true, true)) << "a forced save writes at once";
    EXPECT_TRUE(CloudRewritten(uid));
}

TEST_F(SaveCycle, TheAutoSaveRunsUnforcedEveryFifteenSecondsAndStartsOnce) {
    const std::string id = "vx_auto";
    // The player is set directly because RegisterNewUser would already start the loop, and the
    // times below count from a start the test chooses.
    MainPlayerData::currentPlayer =
        std::make_shared<MainPlayerData>(MainPlayerData::Register(id, controller->DefaultUser()));
    const std::string uid = Linked();
    controller->AfterLocalOnly();  // the loop starts now
    controller->AfterLocalOnly();  // later loads: still one loop
    controller->AfterLocalOnly();
    EXPECT_EQ(Engine::Routines::CountByTag(UserDataController::kAutoSaveTag), 1);
    EXPECT_TRUE(controller->isRunngingSaveAuto);

    MarkCloud(uid);  // a few frames
    MarkStored(id);
    // Together with the few frames before it this stays short of 15 seconds, so the loop has not
    // had its first turn.
    world.RunFor(14);
    EXPECT_FALSE(RowRewritten(id)) << "nothing changed: the unforced save writes nothing";
    Current().UserAssetData()->gem = 4242;
    // 14 + 1.5 = 15.5 seconds: the first turn has passed, and it found the changed gem.
    world.RunFor(1.5f);
    EXPECT_TRUE(RowRewritten(id)) << "the save at 15 s";
    EXPECT_EQ(StoredPlayer(id)->UserAssetData()->gem, 4242);

    MarkStored(id);
    Current().UserAssetData()->gem = 4243;
    // 15.5 + 13 = 28.5 seconds, still before the second turn; the 2 seconds after it lead to 30.5
    // and past it.
    world.RunFor(13);
    EXPECT_FALSE(RowRewritten(id)) << "the next one comes at 30 s";
    world.RunFor(2);
    EXPECT_EQ(StoredPlayer(id)->UserAssetData()->gem, 4243);
    EXPECT_FALSE(CloudRewritten(uid)) << "the auto save is local only";

    // The loop ends with its object, and so does the flag.
    controller->gameObject().SetActive(false);
    EXPECT_EQ(Engine::Routines::CountByTag(UserDataController::kAutoSaveTag), 0);
    EXPECT_FALSE(controller->isRunngingSaveAuto);
}

TEST_F(SaveCycle, AFailedLocalWriteSkipsThePreferencesAndTheCloudAndTheAutoSaveGoesOn) {
    const std::string id = Registered();
    const std::string uid = Linked();
    const std::string hashBefore = controller->savedHash;
    MarkCloud(uid);

    // One character more than the 100 a key may have, so the store refuses the row.
    const std::string tooLong(101, 'x');
    Current().SetID(tooLong);
    // A refused key is thrown to the caller, unlike a full disk, which only makes the save answer
    // false. The local write comes first, so the throw keeps the preferences and the cloud from
    // being reached.
    EXPECT_THROW(controller->SaveCurrentPlayer(true, true), Engine::Db::KeyError);
    // Had savedHash moved on, the next unforced save would take the unsaved content for stored and
    // skip it.
    EXPECT_EQ(controller->savedHash, hashBefore);
    EXPECT_EQ(Pref(UserDataController::kActiveUserIdKey), std::optional<std::string>(id));
    EXPECT_FALSE(Pref(UserDataController::HashUserDataKey(tooLong)).has_value());
    EXPECT_FALSE(CloudRewritten(uid));

    // The auto save logs the failure and keeps going; once the id is sound again it writes.
    world.RunFor(15.5f);
    world.ExpectLogged(Engine::LogLevel::Exception, "longer than the 100 allowed");
    EXPECT_EQ(Engine::Routines::CountByTag(UserDataController::kAutoSaveTag), 1);
    Current().SetID(id);
    Current().UserAssetData()->gem = 5;
    world.RunFor(15.5f);
    EXPECT_EQ(StoredPlayer(id)->UserAssetData()->gem, 5);
}

TEST_F(SaveCycle, AnIdHoldingQuotesAndSemicolonsIsStoredAndReadBackUnchanged) {
    // Pasted into SQL text, the single quote would close the literal and the rest would run as
    // statements. The id comes back whole only if it is handled as plain data.
    const std::string id = "vx_'\";DROP TABLE PlayerMap;--";
    MainPlayerData::currentPlayer =
        std::make_shared<MainPlayerData>(MainPlayerData::Register(id, controller->DefaultUser()));
    ASSERT_TRUE(controller->SaveCurrentPlayer(true, false));
    EXPECT_TRUE(controller->ExistUser(id));
    auto back = controller->GetUserLocal(id);
    EXPECT_EQ(back.ID(), id);
    EXPECT_EQ(back.ToRawJson(), Current().ToRawJson());
    EXPECT_EQ(controller->GetLastLoginUserID(), std::optional<std::string>(id));
    EXPECT_EQ(Pref(UserDataController::kActiveUserIdKey), std::optional<std::string>(id));
}

}  // namespace
}  // namespace StoreTesting

namespace StoreTesting {
namespace {

// The store's commit fails as a full disk makes it fail, while `full` is set.
struct FullDisk {
    bool full = true;
    // Counts the commits turned away, which shows that a save really tried to write.
    int refused = 0;
    FullDisk() {
        // The probe keeps a pointer to this object, so it must be taken out before the object
        // goes.
        PlayerStore::SetCommitProbe([this](std::string_view stage) {
            if (!full || stage != "before-commit") return;
            ++refused;
            // Thrown before the commit, so the transaction does not take effect. 13 is SQLite's
            // result code for a full database or disk.
            throw Engine::Db::DbError("COMMIT: database or disk is full", 13);
        });
    }
    // An empty probe ends the failures; a leftover one would call into a destroyed object in the
    // next test.
    ~FullDisk() { PlayerStore::SetCommitProbe({}); }
};

TEST_F(SaveCycle, AFullDiskFailsTheSaveWithOneLineAndTheNextSavePointWritesItOnceThereIsSpace) {
    const std::string id = Registered();
    const auto before = Row(id);
    // Placed after the registration, so that a good row exists for the failed saves to leave
    // untouched.
    FullDisk disk;
    Current().UserAssetData()->gem += 7;
    const auto gems = Current().UserAssetData()->gem;
    EXPECT_FALSE(controller->SaveCurrentPlayer(true, true));
    // The failed save did not count its content as stored, so even without force this one finds
    // something to write.
    EXPECT_FALSE(controller->SaveCurrentPlayer(false, false)) << "unforced, it tries again";
    EXPECT_TRUE(controller->SaveFailing());
    // One refused commit for each of the two saves.
    EXPECT_EQ(disk.refused, 2);
    EXPECT_EQ(Row(id), before) << "the stored row is the one before";
    EXPECT_EQ(Engine::LogSink::ConsumeAll(Engine::LogLevel::Error,
                                          [](std::string_view t) {
                                              return t.find("is held in memory until space is freed") !=
                                                     std::string_view::npos;
                                          }),
              1u)
        << "one line for the whole failing stretch";
    // With the one line taken out above, no other error may remain, so the second failure was
    // silent.
    EXPECT_TRUE(Engine::LogSink::UnconsumedErrors().empty());

    disk.full = false;
    // Nothing changed since the failure; the save writes because the held content was never
    // stored.
    EXPECT_TRUE(controller->SaveCurrentPlayer(false, false)) << "the unforced save point writes what it held";
    EXPECT_FALSE(controller->SaveFailing());
    EXPECT_EQ(StoredPlayer(id)->UserAssetData()->gem, gems);
    EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Info, "The progress held in memory is saved again"));
}

TEST_F(SaveCycle, APlayerRegisteredOnAFullDiskPlaysOnAndTheAutoSaveStoresItOnceThereIsSpace) {
    // Full before registering, so not even the first row can be stored.
    FullDisk disk;
    controller->RegisterNewUser();
    ASSERT_NE(MainPlayerData::currentPlayer, nullptr);
    const std::string id = Current().ID();
    EXPECT_FALSE(Row(id).has_value());
    EXPECT_TRUE(controller->isRunngingSaveAuto) << "the auto save runs though the first save failed";
    world.ExpectLogged(Engine::LogLevel::Error, "is held in memory until space is freed");
    disk.full = false;
    // One turn of the loop is enough, and no change to the player is needed for it to write.
    world.RunFor(UserDataController::kAutoSaveSeconds + 1);
    EXPECT_TRUE(Row(id).has_value());
}

}  // namespace
}  // namespace StoreTesting
