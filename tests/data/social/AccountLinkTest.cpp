// The Facebook account link on the local backend and the social stand-in: login, backend link, old cloud
// save, resolve and the one-time reward, and every way it can fail.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/social/FacebookManager.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "tests/data/social/LinkWorld.h"

namespace LinkTesting {
namespace {

using R = ResolveDataResult;
// These are title keys, not translated text: NoticeKey reads the languageId of the notice's title,
// so the checks hold in whichever language the notice is displayed.
constexpr const char* kSuccess = "noti_fb_title_success";
constexpr const char* kFail = "noti_fb_title_fail";
// EarnEvents joins an event's name and its "where" parameter with a colon and keeps the order of
// sending. The vectors are compared whole, so a second payment, a missing currency or gems sent
// before coins would fail.
const std::vector<std::string> kRewardEvents{"panterra_coin_earn:login_facebook", "panterra_gem_earn:login_facebook"};

// Filled by position, gems first: Wallet{5000, 0} is 5000 gems and no coins. The defaulted
// comparison lets EXPECT_EQ check both balances at once.
struct Wallet {
    std::int64_t gems, coins;
    bool operator==(const Wallet&) const = default;
};
Wallet Now() { return {UDB::UserAssetPrimaryCurrency(), UDB::UserAssetSecondaryCurrency()}; }
// A missing key and a value that is not a string both come back as "". Comparing with a real id
// therefore proves that the field exists, while comparing with "" accepts a field that was never
// written.
std::string Text(const Engine::Json& doc, const char* key) {
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

using AccountLink = LinkWorld;

// The fixture has a registered and loaded local player and nothing in the cloud, so the local side
// is the one to sync and no choice is shown.
TEST_F(AccountLink, AFirstLinkUploadsTheLocalSaveWithTheIdsAndPaysTheRewardOnce) {
    const Wallet before = Now();
    EXPECT_EQ(Link(), kSuccess);
    // Watch first runs straight after LinkDataByFacebook returns, before any frame. A lock raised
    // even one frame later would put a leading false in this list.
    EXPECT_EQ(locks, (std::vector<bool>{true, false})) << "the lock holds from the start to the notice";
    EXPECT_EQ(finished, (std::vector<R>{R::LOCAL_DATA_SYNC}));

    const std::string uid = BackendUid();
    ASSERT_FALSE(uid.empty());
    auto doc = CloudDoc(uid);
    ASSERT_TRUE(doc);
    // The uploaded document carries three separate ids: the local player's own, the Facebook id
    // and the backend user's uid.
    EXPECT_EQ(Text(*doc, "ID"), localId);
    EXPECT_EQ(Text(*doc, "FACEBOOK_ID"), "7");
    EXPECT_EQ(Text(*doc, "FirebaseID"), uid);
    // The reward is 25 gems and 200 coins, measured against the balance read before the link, so
    // the check does not depend on what a new player starts with.
    EXPECT_EQ(Now(), (Wallet{before.gems + 25, before.coins + 200}));
    EXPECT_EQ(EarnEvents(), kRewardEvents);
    // Pref answers -99 for an absent key, so 1 and 2 show that both values were really written.
    EXPECT_EQ(Pref("first_login_with_facebook"), 1);
    EXPECT_EQ(Pref("get_reward_by_facebook"), 2);
    EXPECT_EQ(UDB::GetSelectedAvatar(), -1);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("facebookId"), "7");
    // Searching for an empty string finds it at position 0, not npos, so with any record in the
    // log this loop also fails if the manager holds no token.
    for (const auto& r : Engine::LogSink::Records())
        EXPECT_EQ(r.message.find(manager->Token), std::string::npos) << "the token reached the log: " << r.message;

    PressOk();
    EXPECT_EQ(popups->stackPopup.size(), 0u);
    EXPECT_EQ(NoticeKey(), "");

    // With the list emptied, Watch records the second link's lock from its first state. The
    // finished list is kept on purpose, so the next check expects one result from each link.
    locks.clear();
    EXPECT_EQ(Link(), kSuccess) << "a second link";
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    EXPECT_EQ(finished, (std::vector<R>{R::LOCAL_DATA_SYNC, R::LOCAL_DATA_SYNC}));
    EXPECT_EQ(BackendUid(), uid);
    EXPECT_EQ(Now(), (Wallet{before.gems + 25, before.coins + 200})) << "no second reward";
    EXPECT_EQ(EarnEvents(), kRewardEvents);
}

TEST_F(AccountLink, ASecondInstallLinkingBeforeAnyLocalSaveLoadsTheFirstInstallsSave) {
    ASSERT_EQ(Link(), kSuccess);
    PressOk();
    const std::string firstUid = BackendUid();
    UDB::UpdateUserAssetPrimaryCurrency(1000);  // saved to the cloud as well: the player is linked

    // Another device on the same cloud: its own install folder and social login, no preferences and no
    // saved player; the same Facebook identity.
    Engine::Destroy(&auth->gameObject());
    // A frame passes between destroying the old sign-in controller and configuring the backend
    // again, so the second device starts with a controller of its own.
    world.Step();
    Engine::Application::SetDeviceUniqueIdentifier("device-b");
    // The cloud folder stays the same while the backend's local folder changes: what the two
    // devices share has to travel through the cloud.
    Platform::Backend::Configure(TestBackend::Settings(world.dataDir() / "cloud", world.dataDir() / "backend-b"));
    ConfigureSocial(world.dataDir() / "install-b");
    Engine::PlayerPrefs::DeleteAll();
    // This player exists in memory alone, under an id other than localId. Finding localId after
    // the link therefore proves that the cloud save replaced it.
    MainPlayerData::currentPlayer =
        std::make_shared<MainPlayerData>(MainPlayerData::Register("vx_unsaved", data->DefaultUser()));
    auth = Engine::GameObject::Create("Auth")->AddComponent<FirebaseAuthController>();
    auth->Init();
    ASSERT_TRUE(world.RunUntil([&] { return auth->IsInited(); }, 2));
    // Drops the first install's LOCAL_DATA_SYNC, so that the list compared below holds this
    // device's result alone.
    finished.clear();

    EXPECT_EQ(Link(), kSuccess);
    EXPECT_EQ(BackendUid(), firstUid) << "the Facebook identity reaches the first install's backend user";
    EXPECT_EQ(finished, (std::vector<R>{R::REMOTE_DATA_SYNC}));
    EXPECT_EQ(MainPlayerData::currentPlayer->ID(), localId) << "the first install's player";
    // A lower bound, not an exact balance, because a link can pay reward gems on top of the saved
    // amount.
    EXPECT_GE(UDB::UserAssetPrimaryCurrency(), 1000);
    Engine::ConsumeLoggedMatching(Engine::LogLevel::Warning, ".*");
}

// An old cloud save of the Facebook id, and no save of the backend user yet: it is migrated and uploaded,
// and its hash is another player's than the local save's, so the player chooses.
class OldCloudSave : public LinkWorld, public ::testing::WithParamInterface<bool> {};

// Runs once for each side of the choice. Up to the choice both runs expect the same state; after
// it, the kept save decides the result, the balance and the player id.
TEST_P(OldCloudSave, IsUploadedAndTheLinkWaitsForThePlayersChoiceBeforeKeepingAnything) {
    const bool keepLocal = GetParam();
    // The old node is keyed by the Facebook id, not by the backend uid. It names gems and no
    // coins, which is why the remote side is expected to start from Wallet{5000, 0}.
    PutCloud("users/7", R"({"asset":{"gem":5000}})");
    const Wallet before = Now();
    // RunToNotice stops at a conflict as well as at a notice, and returns "" then. A timeout gives
    // "" too, so the next check is needed to tell the two apart.
    EXPECT_EQ(Link(), "");
    ASSERT_TRUE(ConflictShown());
    EXPECT_FALSE(popups->lockSceneLoaData->gameObject().activeSelf()) << "no lock over the choice";
    const std::string uid = BackendUid();
    auto migrated = CloudDoc(uid);
    ASSERT_TRUE(migrated) << "the old save is in the cloud before it is resolved against";
    // The migrated save gets a player id of its own. That difference is what later shows which
    // side was kept.
    EXPECT_NE(Text(*migrated, "ID"), localId);
    EXPECT_TRUE(CloudTesting::ReadCloud(world, cloud(), "NEW/HASH/" + uid));

    // Nothing of the link is kept before the choice, however long the player takes.
    world.RunFor(5);
    // The wait before this is 5 s of 0.05 s frames, about 100 frames, so a result that arrived
    // late without the player's choice would show up here.
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(NoticeKey(), "");
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(Pref("first_login_with_facebook"), -99);
    EXPECT_EQ(Pref("get_reward_by_facebook"), -99);
    EXPECT_TRUE(EarnEvents().empty());

    EXPECT_EQ(Choose(keepLocal), kSuccess);
    // The lock goes up at the start, down for the choice, up again when a button is pressed and
    // down by the notice. Choose calls Watch right after the press, so the second rise is seen
    // even before a frame passes.
    EXPECT_EQ(locks, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(finished, (std::vector<R>{keepLocal ? R::LOCAL_DATA_SYNC : R::REMOTE_DATA_SYNC}));
    // Keeping the cloud save gives 5000 + 25 = 5025 gems and 0 + 200 = 200 coins; keeping the
    // local save adds the same reward to the balance read before the link.
    const Wallet chosen = keepLocal ? before : Wallet{5000, 0};
    EXPECT_EQ(Now(), (Wallet{chosen.gems + 25, chosen.coins + 200})) << "the reward goes to the chosen save";
    // Compares two truth values: the current player must be the local one when local was kept, and
    // must not be when the cloud save was.
    EXPECT_EQ(MainPlayerData::currentPlayer->ID() == localId, keepLocal);
    auto doc = CloudDoc(uid);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Text(*doc, "ID"), MainPlayerData::currentPlayer->ID());
    EXPECT_EQ(Text(*doc, "FACEBOOK_ID"), "7");
    PressOk();

    // The cloud holds this player's save now: the old node is not read again.
    PutCloud("users/7", R"({"asset":{"gem":9999}})");
    // The old node now says 9999 gems. If it were read again the link would stop at another choice
    // and return "", or the balance checked below would change.
    EXPECT_EQ(Link(), kSuccess);
    EXPECT_EQ(finished.back(), R::LOCAL_DATA_SYNC);
    EXPECT_EQ(Now(), (Wallet{chosen.gems + 25, chosen.coins + 200}));
}

// Bool() yields false and then true, so the Remote case runs before the Local one.
INSTANTIATE_TEST_SUITE_P(Choice, OldCloudSave, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Local" : "Remote"; });

// Every way the link can fail ends with the failure notice: the lock gone, nothing of the link kept,
// on-connect-finish never called, and OK empties the popup stack.
struct Failure {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Runs when the fixture is complete, with the player loaded and the backend signed in, so a
    // fault set here meets the link and not the start-up.
    std::function<void(LinkWorld&)> before;         // set up ahead of the link
    std::function<void(LinkWorld&)> atChoice = {};  // when set, the link reaches a choice, and this runs there
    // Simulated seconds allowed until a notice or a choice. A row that waits for a timeout inside
    // the manager needs more than that timeout, hence loginTimeoutSeconds + 5 for the unanswered
    // login.
    float limit = 10;
    // False where the link ends before the login is requested. The test then expects no login
    // request and does not require the lock to have been seen up.
    bool asksLogin = true;
};

class LinkFailure : public LinkWorld, public ::testing::WithParamInterface<Failure> {
public:
    // Static, so that the table's lambdas can reach the backend's sign-in controls without a
    // fixture object.
    static Platform::Backend::LocalAuth& Auth() { return Platform::Backend::LocalInstance()->LocalAuthService(); }
};

TEST_P(LinkFailure, ShowsTheFailureNoticeAndKeepsNothing) {
    const Failure& k = GetParam();
    k.before(*this);
    // Read after the row's setup and before the link, so that a difference can come from the link
    // alone.
    const Wallet before = Now();
    std::string shown = Link(false, k.limit);
    if (k.atChoice) {
        ASSERT_TRUE(ConflictShown());
        // The fault is set while the choice is on screen, so everything up to the choice has
        // succeeded. Choosing the cloud side then makes the link load that save.
        k.atChoice(*this);
        shown = Choose(false);
    }
    EXPECT_EQ(shown, kFail);
    EXPECT_FALSE(locks.back()) << "the lock is gone";
    if (k.asksLogin) {
        EXPECT_EQ(locks.front(), true) << "the lock went up at the start";
    }
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(Pref("first_login_with_facebook"), -99);
    EXPECT_EQ(Pref("get_reward_by_facebook"), -99);
    EXPECT_TRUE(EarnEvents().empty());
    EXPECT_EQ(Text(Engine::ParseJson(MainPlayerData::currentPlayer->ToRawJson(), "player"), "FACEBOOK_ID"), "")
        << "no ids stored";
    int logins = 0;
    for (const auto& r : fb->Requests()) logins += r.kind == "login";
    // Exactly one login even when a later step fails: a failure further on does not send the
    // player through the login again.
    EXPECT_EQ(logins, k.asksLogin ? 1 : 0);
    world.ExpectLogged(Engine::LogLevel::Warning, "Facebook account link failed");

    PressOk();
    EXPECT_EQ(popups->stackPopup.size(), 0u);
    EXPECT_EQ(NoticeKey(), "");
    Engine::ConsumeLoggedMatching(Engine::LogLevel::Error, ".*");  // each failure names itself in the log
}

// The rows follow the link's own order: reachability, login, backend link, hash read, old save
// read, upload of the migrated save and load of the chosen one. A new step that can fail needs a
// row here.
const Failure kFailures[] = {
    {"Offline",
     [](LinkWorld&) { Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable); },
     {},
     10,
     false},
    {"Cancelled", [](LinkWorld& w) { w.fb->Controls().nextLogin = Platform::Social::LoginScript::Cancel; }},
    {"LoginError", [](LinkWorld& w) { w.fb->Controls().nextLogin = Platform::Social::LoginScript::Fail; }},
    {"LoginNeverAnswered",
     [](LinkWorld& w) { w.fb->Controls().response.NeverAnswer(); },
     {},
     FacebookManager::loginTimeoutSeconds + 5},
    {"BackendLinkFailed", [](LinkWorld&) { LinkFailure::Auth().Controls().Fail("the test refuses the account"); }},
    {"HashReadFailed", [](LinkWorld& w) { w.cloud().Controls().Fail("the test refuses", "NEW/HASH"); }},
    {"OldSaveReadFailed", [](LinkWorld& w) { w.cloud().Controls().Fail("the test refuses", "users"); }},
    {"MigratedUploadFailed",
     [](LinkWorld& w) {
         w.PutCloud("users/7", R"({"asset":{"gem":5000}})");
         // Set ahead of the link, this fault hits the upload of the migrated save, so no choice
         // appears. The ChosenLoadFailed row sets the same fault once the choice is up, where it
         // hits the load instead.
         w.cloud().Controls().Fail("the test refuses", "NEW/DATA");
     }},
    {"ChosenLoadFailed", [](LinkWorld& w) { w.PutCloud("users/7", R"({"asset":{"gem":5000}})"); },
     [](LinkWorld& w) { w.cloud().Controls().Fail("the test refuses", "NEW/DATA"); }},
};

INSTANTIATE_TEST_SUITE_P(Each, LinkFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A hash that cannot be read must not count as a hash that is absent. Taken as absent, it would
// let the local save be uploaded over a cloud save that is there but could not be seen.
TEST_F(AccountLink, AFailedHashReadWritesNothingOverTheCloudCopy) {
    cloud().Controls().Fail("the test refuses", "NEW/HASH");
    EXPECT_EQ(Link(), kFail);
    Engine::ConsumeLoggedMatching(Engine::LogLevel::Error, ".*");
    // The faults are lifted before the cloud is read back, so an empty answer below means that
    // nothing was written.
    cloud().Controls().Clear();
    EXPECT_FALSE(CloudDoc(BackendUid())) << "no upload of the local save";
    EXPECT_FALSE(UDB::oldUserDatabaseFacebook) << "no migration either";
}

}  // namespace
}  // namespace LinkTesting
