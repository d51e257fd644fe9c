/*
 * Checks the decision between the local save and the cloud copy of a player, which is made from
 * two short hash texts. A table covers the comparison itself, and a second test covers the cases
 * without a backend user, where the active id and its hash come from the preferences. The
 * remaining tests play through two installs that share one cloud account: saving, quitting and
 * loading change the hashes, and Resolve is asked after such steps. Their order matters, as each
 * step builds on what the one before left in the preferences and the cloud.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/userdata/HashObject.h"
#include "data/userdata/UserDataResolveResponse.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "tests/data/userdata/StoreWorld.h"

namespace {

using R = ResolveDataResult;

// One row of the table: two full hash texts, either of which may be empty for a missing side, and
// a name that is printed when the row fails.
struct HashCase {
    const char* name;
    const char* local;
    const char* remote;
    ResolveDataResult expected;
};

TEST(ResolveRule, ComparesTheLocalAndCloudHashes) {
    Engine::TestWorld world;
    // Parts are split at "~". Where the first two agree, the larger third part wins: 200 against
    // 100 keeps the local save, 100 against 200 takes the cloud copy, and a tie goes to the cloud.
    // Identical texts are settled as local before that. If one of the times is negative they are
    // not compared, and the cloud's fourth part decides: true takes the cloud copy, false is a
    // conflict.
    const std::vector<HashCase> cases = {
        {"neither", "", "", R::LOCAL_DATA_SYNC},
        {"only local", "d~p~5~false", "", R::LOCAL_DATA_SYNC},
        {"only cloud", "", "d~p~5~false", R::REMOTE_DATA_SYNC},
        {"identical", "d~p~5~false", "d~p~5~false", R::LOCAL_DATA_SYNC},
        {"local newer", "d~p~200~false", "d~p~100~false", R::LOCAL_DATA_SYNC},
        {"cloud newer", "d~p~100~false", "d~p~200~false", R::REMOTE_DATA_SYNC},
        {"same time, cloud wins the tie", "d~p~100~true", "d~p~100~false", R::REMOTE_DATA_SYNC},
        {"other device", "d~p~200~false", "e~p~100~false", R::CONFLICT},
        {"other player", "d~p~200~false", "d~q~100~false", R::CONFLICT},
        {"three parts against four", "d~p~200", "d~p~100~false", R::CONFLICT},
        {"cloud time no number, last part true", "d~p~5~false", "d~p~soon~true", R::LOCAL_DATA_SYNC},
        {"negative cloud time keeps the provisional true", "d~p~5~false", "d~p~-1~true", R::REMOTE_DATA_SYNC},
        {"negative cloud time keeps the provisional false", "d~p~5~false", "d~p~-1~false", R::CONFLICT},
        {"last part True in any case", "d~p~-5~false", "d~p~9~TRUE", R::REMOTE_DATA_SYNC},
        {"last part no boolean, negative time", "d~p~-5~false", "d~p~9~maybe", R::CONFLICT},
        {"last part no boolean, times decide", "d~p~10~false", "d~p~9~maybe", R::LOCAL_DATA_SYNC},
        {"empty fields are parts too", "d~~5~false", "d~~7~false", R::REMOTE_DATA_SYNC},
        {"three parts, local newer", "d~p~9", "d~p~3", R::LOCAL_DATA_SYNC},
        {"three parts, cloud newer", "d~p~3", "d~p~9", R::REMOTE_DATA_SYNC},
        {"three parts, other device", "d~p~9", "x~p~3", R::CONFLICT},
        {"three parts, negative time", "d~p~9", "d~p~-3", R::CONFLICT},
        {"two parts", "d~p", "d~q", R::CONFLICT},
        {"one part each", "abc", "abd", R::CONFLICT},
        {"five parts", "a~b~1~false~x", "a~b~2~false~x", R::CONFLICT},
        {"overlong time reads as 0", "d~p~99999999999999999999~false", "d~p~1~false", R::REMOTE_DATA_SYNC},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserDataResolveResponse::CompareHashes(c.local, c.remote), c.expected) << c.name;
    // One call consumes one logged error, and two rows contain this cloud hash, hence two rounds.
    for (int twice = 0; twice < 2; ++twice)  // both cases with that hash report it
        world.ExpectLogged(Engine::LogLevel::Error, "d~p~9~maybe");
}

TEST(ResolveRule, WithoutABackendUserOnlyTheLocalSaveCounts) {
    Engine::TestWorld world;
    // No active id is stored and no backend user is given, so the cloud hash passed in is ignored
    // and does not appear in the result.
    auto first = UserDataResolveResponse::Resolve("d~p~1~false", std::nullopt);
    EXPECT_EQ(first.Result, R::NEW_USER);
    EXPECT_EQ(first.ActiveUserId, "");
    EXPECT_EQ(first.LocalDataHash, std::nullopt);
    EXPECT_EQ(first.RemoteDataHash, std::nullopt);
    EXPECT_EQ(first.FirebaseUserId, std::nullopt);

    // An active id whose hash is missing is no local save either.
    Engine::PlayerPrefs::SetString(UserDataController::kActiveUserIdKey, "vx_1");
    // The local hash is now an empty text rather than absent: an active id was found, but nothing
    // is stored under its hash key.
    auto noHash = UserDataResolveResponse::Resolve("", std::nullopt);
    EXPECT_EQ(noHash.Result, R::NEW_USER);
    EXPECT_EQ(noHash.LocalDataHash, std::optional<std::string>(""));

    // The key is a fixed prefix followed by the active id, so it must match the id stored above.
    Engine::PlayerPrefs::SetString("HASH_USER_DATA_vx_1", "d~vx_1~5~false");
    auto local = UserDataResolveResponse::Resolve("", std::nullopt);
    EXPECT_EQ(local.Result, R::LOCAL_DATA_ONLY);
    EXPECT_EQ(local.ActiveUserId, "vx_1");
    EXPECT_EQ(local.LocalDataHash, std::optional<std::string>("d~vx_1~5~false"));

    // With a backend user the two hashes are compared: same device and player, local time 5
    // against cloud time 9, so the cloud copy wins.
    auto linked = UserDataResolveResponse::Resolve("d~vx_1~9~false", std::string("uid-7"));
    EXPECT_EQ(linked.Result, R::REMOTE_DATA_SYNC);
    EXPECT_EQ(linked.FirebaseUserId, std::optional<std::string>("uid-7"));
    EXPECT_EQ(linked.RemoteDataHash, std::optional<std::string>("d~vx_1~9~false"));
}

// Two installs of the game on one cloud folder, one backend account: what each of them decides.
class TwoInstalls : public StoreTesting::StoreWorld {
protected:
    // The installs differ in their data folder, B's being a subfolder of A's. Relaunch switches
    // between them while the cloud content stays.
    std::filesystem::path installA() { return world.dataDir(); }
    std::filesystem::path installB() { return world.dataDir() / "installB"; }
    // A missing cloud copy becomes an empty text, which Resolve takes as no remote save.
    std::string CloudHash(const std::string& uid) {
        auto text = Cloud("NEW/HASH/" + uid);
        if (!text) return "";
        return Engine::FromJsonText<HashObject>(*text).hash;
    }
    // Passes no user id, so Resolve uses its default for it; call this after signing in.
    UserDataResolveResponse ResolveNow(const std::string& uid) {
        return UserDataResolveResponse::Resolve(CloudHash(uid));
    }
};

TEST_F(TwoInstalls, EachDecidesFromItsOwnSaveAndTheSharedCloudCopy) {
    // Install A: first start, no account yet.
    EXPECT_EQ(UserDataResolveResponse::Resolve("").Result, R::NEW_USER);
    controller->RegisterNewUser();
    const std::string playerA = Current().ID();

    // The account is made and linked; a save (focus loss) puts the cloud copy up.
    const std::string uid = SignUp("shared@example.test");
    auto linked = ResolveNow(uid);
    EXPECT_EQ(linked.Result, R::LOCAL_DATA_SYNC) << "a local save and no cloud copy";
    // Loading the local save for the account also puts it into the cloud, so from here on both
    // hashes are the same text.
    controller->LoadLocalDataSync(linked.ActiveUserId, uid);
    ASSERT_TRUE(controller->doneLoadData);
    ASSERT_EQ(Current().ID(), playerA);
    EXPECT_EQ(ResolveNow(uid).Result, R::LOCAL_DATA_SYNC) << "the cloud holds this very save";

    // A quits after one more change: its local save is newer than the cloud copy.
    Current().UserAssetData()->gem = 77;
    // Quitting saves locally but leaves the cloud copy behind. Device and player still agree, so
    // the newer time settles it in favour of the local save without asking.
    Engine::Application::RaiseQuit();
    EXPECT_EQ(ResolveNow(uid).Result, R::LOCAL_DATA_SYNC);

    // Install B, same account, nothing saved yet: the cloud copy wins.
    Relaunch(installB());
    EXPECT_EQ(SignIn("shared@example.test"), uid);
    auto fresh = ResolveNow(uid);
    EXPECT_EQ(fresh.Result, R::REMOTE_DATA_SYNC);
    // Install B has preferences of its own with no active player, so the hash of A's save does not
    // count here.
    EXPECT_EQ(fresh.ActiveUserId, "");
    controller->LoadRemoteDataSync(uid);
    // The remote load finishes over several updates of the world, so the test has to run it until
    // the controller reports that it is done.
    ASSERT_TRUE(world.RunUntil([&] { return controller->doneLoadData; }, 5));
    ASSERT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    EXPECT_EQ(Current().ID(), playerA);
    // The loaded save keeps the player id but takes the id of this device. This changes the first
    // part of the hash, and the next check shows that the cloud copy was renewed with it.
    EXPECT_EQ(Current().DeviceID(), Engine::Application::deviceUniqueIdentifier());
    EXPECT_EQ(ResolveNow(uid).Result, R::LOCAL_DATA_SYNC) << "B's save is now the cloud copy";

    // Back on A: the cloud copy now comes from another device, so the player decides.
    Relaunch(installA());
    EXPECT_EQ(SignIn("shared@example.test"), uid);
    auto onA = ResolveNow(uid);
    // The player is the same on both sides, but the device part differs, so the times are not
    // consulted even though one save is newer.
    EXPECT_EQ(onA.Result, R::CONFLICT);
    EXPECT_EQ(onA.ActiveUserId, playerA);
    ASSERT_TRUE(onA.LocalDataHash && onA.RemoteDataHash);
    EXPECT_NE(*onA.LocalDataHash, *onA.RemoteDataHash);

    // The player keeps this device's copy: it goes up, and B would now be the one to see a conflict.
    controller->LoadLocalDataSync(onA.ActiveUserId, uid);
    EXPECT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    // The gem value was set just before A quit, so it shows that A's own save was loaded and not
    // the copy that B had put up.
    EXPECT_EQ(Current().UserAssetData()->gem, 77);
    Relaunch(installB());
    EXPECT_EQ(SignIn("shared@example.test"), uid);
    // A's upload has replaced the cloud copy, so B now finds another device's id in it, the mirror
    // image of what A saw.
    EXPECT_EQ(ResolveNow(uid).Result, R::CONFLICT);
}

TEST_F(TwoInstalls, APlayerRegisteredOnEachDeviceIsAConflict) {
    const std::string uid = SignUp("two@example.test");
    // Registering with the account id puts the new player into the cloud at once, as the check
    // below confirms, without waiting for a later save.
    controller->RegisterNewUserSync(uid);
    ASSERT_EQ(controller->loadOutcome, LoadDataOutcome::Loaded);
    const std::string playerA = Current().ID();
    ASSERT_TRUE(Cloud("NEW/DATA/" + uid).has_value());

    Relaunch(installB());
    controller->RegisterNewUser();  // played offline before signing in
    ASSERT_NE(Current().ID(), playerA);
    EXPECT_EQ(SignIn("two@example.test"), uid);
    // Here the player part differs as well as the device part. Neither save continues the other,
    // so none may be replaced without asking.
    EXPECT_EQ(ResolveNow(uid).Result, R::CONFLICT);
}

}  // namespace
