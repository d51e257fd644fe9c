/*
 * Drives the sign-in controller against the local backend: its start after the dependency check,
 * the link of a Facebook identity to a device account, the other ways in when that link is
 * refused, and the unlink. Tests get a running controller from Started(), build a token with
 * Token() and hand it to Link(), which steps frames until the on-login callback has answered. The
 * controls of the auth service make the backend fail, stall or delay, and they stay in force until
 * cleared. Results are checked in the callback's arguments, the controller's flags, the current
 * player, the prefs and the log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "data/firebase/AnswerDeadline.h"
#include "data/firebase/DeviceAccountSecret.h"
#include "data/firebase/FirebaseAuthController.h"
#include "data/gamedata/UserDefault.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/backend/LocalFacebookToken.h"
#include "tests/data/firebase/BackendWorld.h"

namespace FirebaseTesting {
namespace {

using Panterra::DataHelper::BackendDependencies;
using Panterra::DataHelper::DependencyStatus;
using Panterra::DataHelper::DeviceAccountSecret;
using Panterra::UserData::MainPlayerData;
using Platform::Backend::AuthResult;
using Platform::Backend::FacebookIdentity;
using Platform::Backend::LocalFacebookToken;

// Holds copies of the on-login arguments, so a test can check them after the callback has
// returned.
struct Login {
    bool success = false;
    std::string fbId, fbName, backendId;
};

class AuthControllerTest : public BackendWorld {
protected:
    AuthControllerTest() {
        // The device account's email starts with this id, so the first-link test can expect
        // "device-a" plus the suffix.
        Engine::Application::SetDeviceUniqueIdentifier("device-a");
        // Tests read the signed-in uid back through this player's FirebaseID(), so it is put in
        // place before a controller starts.
        MainPlayerData::currentPlayer =
            std::make_shared<MainPlayerData>(MainPlayerData::Register("vx_1", Panterra::GameData::UserDefault{}));
    }

    // Init() only begins the start-up, so frames are stepped for up to 2 seconds until the
    // controller reports itself ready. A time-out marks the test as failed but still returns the
    // controller.
    FirebaseAuthController& Started() {
        auto* c = Engine::GameObject::Create("Auth")->AddComponent<FirebaseAuthController>();
        c->Init();
        EXPECT_TRUE(world.RunUntil([&] { return c->IsInited(); }, 2));
        return *c;
    }

    static std::string Token(const std::string& uid, const std::string& email, const std::string& name = "Chef") {
        return LocalFacebookToken::Encode(FacebookIdentity{uid, email, name, ""});
    }

    // Runs one link attempt and returns what the callback was given, or nullopt if nothing came
    // within `limit` seconds. The callback writes to locals of this function, so `limit` must be
    // longer than the time the controller itself takes to give up.
    std::optional<Login> Link(FirebaseAuthController& c, const std::string& token, const std::string& fbEmail,
                              const std::string& fbId = "fb1", float limit = 5) {
        std::optional<Login> got;
        int calls = 0;
        c.LinkFacebook(token, fbEmail, fbId, "Chef",
                       [&](bool ok, const std::string& id, const std::string& name, const std::string& backendId) {
                           ++calls;
                           got = Login{ok, id, name, backendId};
                       });
        world.RunUntil([&] { return got.has_value(); }, limit);
        // Two more frames give a second call of the callback the chance to show up in the count.
        world.Steps(2);
        // Zero calls pass here, because the caller sees that case as an empty result.
        EXPECT_LE(calls, 1) << "on-login runs once per attempt";
        return got;
    }

    // Finds the uid of the device account by signing in to it with the current device id and the
    // stored secret. This is a real sign-in on the controller's auth service, so call it after any
    // check on CurrentUser(). A refused sign-in gives an empty string.
    std::string DeviceUid(FirebaseAuthController& c) {
        std::optional<AuthResult> r;
        c.auth->SignInWithEmailAndPassword(FirebaseAuthController::DeviceAccountEmail(),
                                           *DeviceAccountSecret::GetOrCreate(), [&](const AuthResult& a) { r = a; });
        EXPECT_TRUE(world.RunUntil([&] { return r.has_value(); }, 2));
        return r && r->user ? r->user->uid : std::string();
    }
};

TEST_F(AuthControllerTest, StartsAfterTheDependencyCheckAndTracksTheSignedInUser) {
    auto* c = Engine::GameObject::Create("Auth")->AddComponent<FirebaseAuthController>();
    EXPECT_EQ(c->CurrentFBUser(), std::nullopt) << "none before initialisation, not an error";
    EXPECT_FALSE(c->LoggedIn());
    c->Init();
    ASSERT_TRUE(world.RunUntil([&] { return c->IsInited(); }, 2));
    EXPECT_EQ(c->dependencyStatus, DependencyStatus::Available);
    EXPECT_FALSE(c->LoggedIn());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(FirebaseAuthController::kCacheIdKey));

    std::optional<AuthResult> created;
    c->RegisterNewEmailPasswordAccount("someone@example.invalid", "pass-word-123",
                                       [&](const AuthResult& r) { created = r; });
    ASSERT_TRUE(world.RunUntil([&] { return created.has_value(); }, 2));
    ASSERT_TRUE(created->succeeded) << created->error;
    // The callback's result does not show what the controller itself recorded, so it gets two more
    // frames before its own state is checked.
    world.Steps(2);
    EXPECT_TRUE(c->registered);
    EXPECT_TRUE(c->LoggedIn());
    const std::string uid = created->user->uid;
    // One sign-in has to reach the prefs, the current player and _fbUser with the same uid.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(FirebaseAuthController::kCacheIdKey), uid);
    EXPECT_EQ(MainPlayerData::currentPlayer->FirebaseID(), uid);
    ASSERT_TRUE(c->_fbUser);
    EXPECT_EQ(c->_fbUser->uid, uid);

    // The same account again is no new sign-in; a sign-out is seen.
    c->logOut();
    world.Steps(2);
    EXPECT_FALSE(c->LoggedIn());
    EXPECT_FALSE(c->_fbUser);
    // The cached uid outlives the sign-out, while _fbUser is emptied.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(FirebaseAuthController::kCacheIdKey), uid);
}

TEST_F(AuthControllerTest, UnavailableDependenciesLeaveItUnstarted) {
    BackendDependencies::SetAnswer(DependencyStatus::UnavailableUpdateRequired);
    auto* c = Engine::GameObject::Create("Auth")->AddComponent<FirebaseAuthController>();
    c->Init();
    // IsInited() is expected to stay false, so there is no event to wait for and a set number of
    // frames is stepped instead.
    world.Steps(5);
    EXPECT_FALSE(c->IsInited());
    EXPECT_EQ(c->auth, nullptr);
    EXPECT_EQ(c->dependencyStatus, DependencyStatus::UnavailableUpdateRequired);
    world.ExpectLogged(Engine::LogLevel::Error,
                       "Could not resolve all Firebase dependencies: UnavailableUpdateRequired");
    // With `auth` still null the link must answer all the same, through the callback and the log,
    // so that a caller is not left waiting.
    auto got = Link(*c, Token("fb1", "chef@example.invalid"), "chef@example.invalid");
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->success);
    world.ExpectLogged(Engine::LogLevel::Error, "Facebook account link failed: the backend sign-in is not started");
}

TEST_F(AuthControllerTest, FirstLinkMakesTheDeviceAccountAndLinksFacebookToIt) {
    auto& c = Started();
    auto got = Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid");
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->success);
    EXPECT_EQ(got->fbId, "fb1");
    EXPECT_EQ(got->fbName, "Chef");
    // A first link passes through three stages, and each leaves its flag set: the account is
    // registered, signed in to by email, then linked.
    EXPECT_TRUE(c.registered);
    EXPECT_TRUE(c.signInEmail);
    EXPECT_TRUE(c.linkSuccess);
    auto user = c.CurrentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(got->backendId, user->uid);
    EXPECT_EQ(user->email, "device-a" + FirebaseAuthController::deviceEmailSuffix);
    EXPECT_TRUE(user->HasProvider(Platform::Backend::kFacebookProviderId));
    EXPECT_EQ(MainPlayerData::currentPlayer->FirebaseID(), user->uid);
}

TEST_F(AuthControllerTest, TheDeviceSecretIsMadeOnceKeptPrivateAndNeverLogged) {
    auto& c = Started();
    ASSERT_TRUE(Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid")->success);
    const auto file = DeviceAccountSecret::FilePath();
    auto secret = Engine::Assets::ReadFile(file);
    ASSERT_TRUE(secret);
    EXPECT_GE(secret->size(), 32u);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits. 0600 lets
    // the owner read and write and gives group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The second link runs with the secret already on disk, so a secret made per attempt would
    // change the file's content.
    ASSERT_TRUE(Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid")->success);
    EXPECT_EQ(Engine::Assets::ReadFile(file), secret) << "re-used, not made again";
    // Scanned after both links, so the records cover the attempt that made the secret as well as
    // the one that re-used it.
    for (const auto& rec : Engine::LogSink::Records())
        EXPECT_EQ(rec.message.find(*secret), std::string::npos) << rec.message;

    // A file opened up by someone is narrowed again.
    ::chmod(file.c_str(), 0644);
    // Asking for the secret is enough to narrow the mode again, and the secret itself must come
    // back unchanged.
    EXPECT_EQ(DeviceAccountSecret::GetOrCreate(), secret);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AuthControllerTest, AnAccountAlreadyCarryingTheFacebookEmailIsNotLinkedAgain) {
    auto& c = Started();
    ASSERT_TRUE(Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid")->success);
    const std::string uid = c.CurrentUser()->uid;
    c.linkSuccess = false;  // a new link would set it
    // The email passed here is the one the account already carries from the first link, which is
    // how the controller can tell that no new link is needed.
    auto again = Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->success);
    EXPECT_EQ(again->backendId, uid);
    EXPECT_FALSE(c.linkSuccess) << "recognised without linking";
}

TEST_F(AuthControllerTest, WithoutAFacebookEmailTheCredentialLinkIsAlwaysAttempted) {
    auto& c = Started();
    ASSERT_TRUE(Link(c, Token("fb1", ""), "")->success);
    EXPECT_TRUE(c.linkSuccess);
    const std::string uid = c.CurrentUser()->uid;
    auto again = Link(c, Token("fb1", ""), "");
    ASSERT_TRUE(again);
    // The first link left this flag true and the test does not touch it, so false shows that the
    // second attempt ran the link step and cleared it.
    EXPECT_FALSE(c.linkSuccess) << "the link was tried (and refused: already linked)";
    EXPECT_TRUE(again->success);
    EXPECT_EQ(again->backendId, uid) << "and the credential sign-in reached the same account";
}

TEST_F(AuthControllerTest, AnIdentityOfAnotherAccountSignsInToThatAccount) {
    auto& c = Started();
    ASSERT_TRUE(Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid")->success);
    const std::string firstAccount = c.CurrentUser()->uid;

    // Another device (its own device account) logs in with the same Facebook identity.
    Engine::Application::SetDeviceUniqueIdentifier("device-b");
    auto got = Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid");
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->success);
    // The identity already belongs to the first account, so it cannot be linked to the one of
    // device-b. The login still succeeds, because the credential then signs in to its owner.
    EXPECT_FALSE(c.linkSuccess);
    EXPECT_EQ(got->backendId, firstAccount);
    EXPECT_EQ(c.CurrentUser()->uid, firstAccount);
    // Comes last because DeviceUid() signs in as device-b, after which the current user is no
    // longer the first account.
    EXPECT_NE(DeviceUid(c), firstAccount);
}

TEST_F(AuthControllerTest, ADeviceAccountThatRefusesThisInstallFallsBackToTheFacebookSignIn) {
    auto& c = Started();
    ASSERT_TRUE(Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid")->success);
    const std::string account = c.CurrentUser()->uid;
    c.logOut();
    // The secret is lost (the device id survived): the account now holds a password this install lacks.
    std::filesystem::remove(DeviceAccountSecret::FilePath());

    // A new secret does not match the password the account was registered with, so the email
    // sign-in is refused and the Facebook token has to lead back to the account.
    auto got = Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid");
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->success);
    EXPECT_EQ(got->backendId, account);

    c.logOut();
    std::filesystem::remove(DeviceAccountSecret::FilePath());
    // The secret is lost again, but this token does not decode either. Both ways in are closed, so
    // the attempt must end as a failure.
    auto refused = Link(c, "not-a-token", "chef@example.invalid");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->success);
    world.ExpectLogged(Engine::LogLevel::Error, "the Facebook access token is not valid");
}

TEST_F(AuthControllerTest, EveryFailureEndsTheLinkWithAReportedFailure) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string token;
        // Seconds of frames that Link() may wait. The never-answering case gets 12, well above the
        // 5-second deadline it sets.
        float limit;
    };
    const std::string good = Token("fb1", "chef@example.invalid");
    Case cases[] = {
        {"backend refuses", [this] { authService().Controls().Fail("internal error"); }, good, 5},
        {"offline", [this] { authService().Controls().SetOffline(); }, good, 5},
        {"never answers",
         [this] {
             Panterra::DataHelper::AnswerDeadline::defaultSeconds = 5;
             authService().Controls().NeverAnswer();
         },
         good, 12},
        {"token not valid", [] {}, "forged", 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the log check of one case could be met by the message of the case before.
        Engine::LogSink::ClearRecords();
        // Start-up and sign-out need a working backend, so the controls are cleared here and the
        // fault is arranged only just before the link.
        authService().Controls().Clear();
        auto& controller = Started();
        controller.logOut();
        world.Steps(2);
        c.arrange();
        auto got = Link(controller, c.token, "chef@example.invalid", "fb1", c.limit);
        ASSERT_TRUE(got) << "the caller was left waiting";
        EXPECT_FALSE(got->success);
        // Link() passed "fb1" in, so an empty id shows that a failure hands back no part of the
        // identity.
        EXPECT_EQ(got->fbId, "");
        EXPECT_EQ(got->backendId, "");
        world.ExpectLogged(Engine::LogLevel::Error, "Facebook account link failed");
        authService().Controls().Clear();
        // The controller is destroyed and given a frame to go, so the next case does not run
        // beside it.
        Engine::Destroy(&controller.gameObject());
        world.Step();
    }
}

TEST_F(AuthControllerTest, ALinkWhoseControllerGoesAwayStillEnds) {
    auto& c = Started();
    authService().Controls().DelayFrames(5);
    std::optional<bool> ok;
    c.LinkFacebook(Token("fb1", "e@x.invalid"), "e@x.invalid", "fb1", "Chef",
                   [&](bool success, auto&, auto&, auto&) { ok = success; });
    // One frame passes while the answers are held for five, so the link is still waiting when its
    // controller is destroyed.
    world.Step();
    Engine::Destroy(&c.gameObject());
    ASSERT_TRUE(world.RunUntil([&] { return ok.has_value(); }, 5));
    EXPECT_FALSE(*ok);
    world.ExpectLogged(Engine::LogLevel::Error, "Facebook account link failed: the sign-in service is gone");
}

TEST_F(AuthControllerTest, UnlinkRemovesTheFacebookProvider) {
    auto& c = Started();
    ASSERT_TRUE(Link(c, Token("fb1", "chef@example.invalid"), "chef@example.invalid")->success);
    c.UnlinkProvider();
    ASSERT_TRUE(world.RunUntil([&] { return c.unlink; }, 2));
    EXPECT_FALSE(c.CurrentUser()->HasProvider(Platform::Backend::kFacebookProviderId));
    EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Info, "Credentials successfully unlinked from user: "));
    c.UnlinkProvider();  // nothing left to unlink
    world.Steps(3);
    // The first unlink left this flag true, so false shows that the second call cleared it and did
    // not report a success.
    EXPECT_FALSE(c.unlink);
}

}  // namespace
}  // namespace FirebaseTesting
