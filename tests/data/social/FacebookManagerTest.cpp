// The social service: start-up, login and profile on the local social stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/firebase/FirebaseAuthController.h"
#include "data/gamedata/UserDefault.h"
#include "data/social/FacebookManager.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Texture2D.h"
#include "platform/backend/Auth.h"
#include "platform/social/LocalFacebook.h"
#include "tests/data/firebase/BackendWorld.h"

namespace {
using Engine::PlayerPrefs;
using Platform::Social::Identity;
using Platform::Social::LocalFacebook;
using Platform::Social::LoginScript;
using Platform::Social::ProfileScript;
using Platform::Social::SocialRequest;

// A picture with a pixel to look for.
std::string Picture(std::uint32_t rgba) {
    // Four bytes a pixel, red first: 128 * 128 * 4 = 65536 bytes. 0xFF8000FF splits into 255, 128,
    // 0, 255, an opaque orange. PNG is lossless, so the same value can be expected after encoding
    // and loading.
    auto t = Engine::Texture2D::Create(128, 128);
    std::vector<std::uint8_t> px(128 * 128 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = rgba >> 24;
        px[i + 1] = (rgba >> 16) & 0xFF;
        px[i + 2] = (rgba >> 8) & 0xFF;
        px[i + 3] = rgba & 0xFF;
    }
    t->SetPixels(128, 128, std::move(px));
    return t->EncodeToPNG();
}

class FacebookManagerTest : public FirebaseTesting::BackendWorld {
protected:
    FacebookManagerTest() { ConfigureSocial(); }

    // Separate from the constructor because a test calls it again after a restart, when fb and
    // manager have to point at the new run's objects.
    void ConfigureSocial() {
        Platform::Social::SocialSettings s;
        s.cloudDir = world.dataDir() / "cloud";
        // The same folder is given on each call, so a login kept on disk is found again by the
        // next run.
        s.dataDir = world.dataDir();
        Platform::Social::Configure(s);
        fb = Platform::Social::LocalInstance();
        // A login comes out as "7" unless loginAs says otherwise. "8" has neither an email nor a
        // picture and serves the tests of missing profile fields.
        fb->SetIdentities({{"7", "Ada", "ada@example.invalid", {}}, {"8", "Noe", std::nullopt, {}}});
        fb->SetPicture("7", Picture(0xFF8000FF));
        manager = Engine::GameObject::Create("Facebook")->AddComponent<FacebookManager>();
    }

    // Counts instead of flags, so that a callback run twice, or both callbacks run for one login,
    // shows up as a wrong number.
    struct Outcome {
        int completed = 0, failed = 0;
    };
    Outcome LogIn(float limit = 2) {
        Outcome o;
        manager->Login([&o] { ++o.completed; }, [&o] { ++o.failed; });
        // Stops at the first callback of either kind. If the limit passes first, both counts stay
        // 0 and the caller's check for 1 fails.
        world.RunUntil([&] { return o.completed + o.failed > 0; }, limit);
        // Two more frames give a second, unwanted callback the chance to be counted before the
        // result is returned.
        world.Steps(2);
        return o;
    }
    // The paths of the graph requests, in the order they were made. Comparing the whole list
    // checks that a profile was asked for once and by the expected path.
    std::vector<std::string> GraphPaths() const {
        std::vector<std::string> out;
        for (const auto& r : fb->Requests())
            if (r.kind == "graph") out.push_back(r.detail);
        return out;
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& r : fb->Requests()) n += r.kind == kind;
        return n;
    }
    // Returns void because ASSERT_TRUE leaves the function by a plain return. A failure here ends
    // this helper but not the test that called it.
    void Initialise() {
        manager->Init2();
        ASSERT_TRUE(world.RunUntil([&] { return manager->IsInitialized(); }, 2));
        // The start-up profile of a kept login is asked for once the service is up. These frames
        // let its answer arrive before the caller reads the name and picture.
        world.Steps(2);
    }

    LocalFacebook* fb = nullptr;
    FacebookManager* manager = nullptr;
};

TEST_F(FacebookManagerTest, ALoginAsksTheReadPermissionsThenTheProfileAndKeepsWhatItSays) {
    EXPECT_TRUE(manager->UserId.empty());
    EXPECT_TRUE(manager->Token.empty());
    auto o = LogIn();
    EXPECT_EQ(o.completed, 1);
    EXPECT_EQ(o.failed, 0);
    // The login has to be the first request of all, with the three permissions in exactly this
    // order, since the detail is compared as one string.
    ASSERT_EQ(fb->Requests().front(), (SocialRequest{"login", "public_profile,email,user_friends"}));
    EXPECT_EQ(GraphPaths(), (std::vector<std::string>{FacebookManager::kLoginProfilePath}));
    EXPECT_EQ(Count("refresh"), 1);

    EXPECT_EQ(manager->UserId, "7");
    ASSERT_TRUE(fb->CurrentAccessToken());
    // The manager's copy has to match the token the service holds now, after the single refresh
    // counted above.
    EXPECT_EQ(manager->Token, fb->CurrentAccessToken()->TokenString);
    EXPECT_EQ(manager->UserName, "Ada");
    EXPECT_EQ(manager->UserEmail, "ada@example.invalid");
    EXPECT_EQ(PlayerPrefs::GetString("facebookId"), "7");
    EXPECT_EQ(PlayerPrefs::GetString("facebookName"), "Ada");
    EXPECT_EQ(PlayerPrefs::GetString("facebookEmail"), "ada@example.invalid");
    ASSERT_TRUE(manager->Avatar);
    // The picture is one flat colour, so any pixel would do. This one shows that the image was
    // downloaded and decoded, not just that a texture exists.
    EXPECT_EQ(manager->Avatar->GetPixel(64, 64), 0xFF8000FFu);

    for (const auto& r : Engine::LogSink::Records())
        EXPECT_EQ(r.message.find(manager->Token), std::string::npos) << "the token reached the log: " << r.message;
}

TEST_F(FacebookManagerTest, AnIdentityWithoutEmailOrPictureStoresAnEmptyEmailAndABlankAvatar) {
    // Picks the identity that was set up without an email or a picture.
    fb->Controls().loginAs = "8";
    EXPECT_EQ(LogIn().completed, 1);
    world.ExpectLogged(Engine::LogLevel::Warning, "no picture");
    EXPECT_EQ(manager->UserEmail, "");
    // An empty stored email and a missing one both read as "". HasKey here and the "unset" default
    // on the next read make sure that the key was written.
    EXPECT_TRUE(PlayerPrefs::HasKey("facebookEmail"));
    EXPECT_EQ(PlayerPrefs::GetString("facebookEmail", "unset"), "");
    ASSERT_TRUE(manager->Avatar);
    // Even without a picture the avatar has its full size, with pixel value 0, which is fully
    // transparent.
    EXPECT_EQ(manager->Avatar->width(), FacebookManager::kAvatarSize);
    EXPECT_EQ(manager->Avatar->GetPixel(10, 10), 0u);
}

// g++ 12 at -O3 takes the cleared controls' strings for uninitialised (a known false positive); it reports it
// at the test's end, so the whole test is covered.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST_F(FacebookManagerTest, CancelledFailedAndUnansweredLoginsRunOnFailOnceAndStoreNothing) {
    // The setter is a plain function pointer, which the table's lambdas convert to because they
    // capture nothing.
    struct Case {
        const char* name;
        void (*set)(Platform::Social::SocialControls&);
        float limit;
    };
    // The first three answers come quickly, so 2 s is enough. With no answer at all it is the
    // manager's own timeout that must end the login, so the limit lies 2 s beyond it.
    const Case cases[] = {
        {"cancelled", [](auto& c) { c.nextLogin = LoginScript::Cancel; }, 2},
        {"error", [](auto& c) { c.nextLogin = LoginScript::Fail; }, 2},
        {"offline", [](auto& c) { c.response.SetOffline(); }, 2},
        {"never answered", [](auto& c) { c.response.NeverAnswer(); }, FacebookManager::loginTimeoutSeconds + 2},
    };
    // One manager goes through all the cases in turn. Anything a failed login left behind would
    // also break the checks of the cases after it.
    for (const auto& k : cases) {
        k.set(fb->Controls());
        auto o = LogIn(k.limit);
        EXPECT_EQ(o.failed, 1) << k.name;
        EXPECT_EQ(o.completed, 0) << k.name;
        EXPECT_TRUE(manager->UserId.empty()) << k.name;
        EXPECT_TRUE(manager->Token.empty()) << k.name;
        EXPECT_FALSE(PlayerPrefs::HasKey("facebookId")) << k.name;
        // The request list is not emptied between cases, so an empty result here covers the
        // earlier cases as well as this one.
        EXPECT_TRUE(GraphPaths().empty()) << k.name;
        // Resets the script, since an offline or silent service would otherwise carry over into
        // the next case.
        fb->Controls() = {};
        Engine::LogSink::ClearRecords();
    }
}
#pragma GCC diagnostic pop

TEST_F(FacebookManagerTest, AProfileErrorCancelOrSilenceKeepsTheNameAndStillEndsTheLogin) {
    // Known values are put in first, because with blank fields a kept name could not be told from
    // an erased one.
    manager->UserName = "Kept";
    manager->UserEmail = "kept@example.invalid";
    for (auto script : {ProfileScript::Error, ProfileScript::Cancelled}) {
        fb->Controls().profile = script;
        // The login counts as completed although its profile failed: the id and token are enough,
        // and the name, email and picture are extras.
        EXPECT_EQ(LogIn().completed, 1);
        EXPECT_EQ(manager->UserName, "Kept");
        EXPECT_EQ(manager->UserEmail, "kept@example.invalid");
        EXPECT_FALSE(manager->Avatar);
        EXPECT_EQ(manager->UserId, "7");
        EXPECT_FALSE(manager->Token.empty());
        world.ExpectLogged(Engine::LogLevel::Warning, "the name and picture stay as they were");
    }
    // Every answer comes 40 s late: the login still answers in time, its profile does not.
    fb->Controls().profile = ProfileScript::Fields;
    // The delay has to lie between the two timeouts: short enough for the login answer to be
    // accepted, too long for the profile answer that is asked for after it.
    fb->Controls().response.DelaySeconds(40);
    // The limit adds up the 40 s until the login is answered, the full profile timeout that
    // follows, and 5 s to spare.
    auto o = LogIn(FacebookManager::profileTimeoutSeconds + 45);
    EXPECT_EQ(o.completed, 1);
    EXPECT_EQ(manager->UserName, "Kept");
    world.ExpectLogged(Engine::LogLevel::Warning, "not answered in time");
}

TEST_F(FacebookManagerTest, OfflineTheBackendLoginFailsAtOnceWithoutAskingTheSocialService) {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    std::vector<std::vector<std::string>> calls;
    // The flag becomes text so that a whole call fits in one row of strings, and the list shows
    // how often the callback ran as well as with what.
    manager->RequestLoginFacebook([&](bool ok, const std::string& a, const std::string& b, const std::string& c) {
        calls.push_back({ok ? "true" : "false", a, b, c});
    });
    // Checked without stepping a frame: offline, the callback runs inside RequestLoginFacebook
    // itself, with false and three empty strings.
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"false", "", "", ""}}));
    EXPECT_EQ(Count("login"), 0);
}

TEST_F(FacebookManagerTest, OnlineTheLoginLinksABackendUserWithTheFacebookProvider) {
    Engine::Application::SetDeviceUniqueIdentifier("device-fb");
    Panterra::UserData::MainPlayerData::currentPlayer = std::make_shared<Panterra::UserData::MainPlayerData>(
        Panterra::UserData::MainPlayerData::Register("vx_1", Panterra::GameData::UserDefault{}));
    auto* auth = Engine::GameObject::Create("Auth")->AddComponent<FirebaseAuthController>();
    auth->Init();
    // The backend sign-in must be ready before the Facebook login is asked for, because the
    // request ends by linking to that backend user.
    ASSERT_TRUE(world.RunUntil([&] { return auth->IsInited(); }, 2));

    // Stays empty until the callback runs, which separates no answer from an answer full of empty
    // strings.
    std::optional<std::vector<std::string>> got;
    manager->RequestLoginFacebook([&](bool ok, const std::string& id, const std::string& name, const std::string& uid) {
        got = std::vector<std::string>{ok ? "true" : "false", id, name, uid};
    });
    ASSERT_TRUE(world.RunUntil([&] { return got.has_value(); }, 5));
    EXPECT_EQ((*got)[0], "true");
    EXPECT_EQ((*got)[1], "7");
    EXPECT_EQ((*got)[2], "Ada");
    auto user = auth->CurrentUser();
    ASSERT_TRUE(user);
    // The fourth value is the backend user's uid, not a Facebook id, and it has to be the user who
    // is signed in now.
    EXPECT_EQ((*got)[3], user->uid);
    EXPECT_TRUE(user->HasProvider(Platform::Backend::kFacebookProviderId));
}

TEST_F(FacebookManagerTest, StartUpInitialisesOnceAndAKeptLoginBringsBackNameAndPictureAfterARestart) {
    EXPECT_FALSE(manager->GetFacebookID());
    Initialise();
    // A second Init2 on a running service does not initialise it again but does activate it again,
    // hence one "init" and two "activate" requests.
    manager->Init2();
    world.Steps(2);
    EXPECT_EQ(Count("init"), 1);
    EXPECT_EQ(Count("activate"), 2);
    EXPECT_FALSE(manager->GetFacebookID()) << "initialised, not logged in";
    EXPECT_TRUE(GraphPaths().empty()) << "no profile without a login";

    // The argument tells whether the game is visible: false stops the game clock and true sets it
    // going again.
    fb->RaiseHide(false);
    EXPECT_EQ(Engine::Time::timeScale, 0.0f);
    fb->RaiseHide(true);
    EXPECT_EQ(Engine::Time::timeScale, 1.0f);

    ASSERT_EQ(LogIn().completed, 1);
    EXPECT_EQ(manager->GetFacebookID(), std::optional<std::string>("7"));

    // The restart ends the run but keeps its data folder, so the login and the preferences are
    // still there for the new manager to find.
    world.Restart();
    ConfigureSocial();
    EXPECT_FALSE(manager->GetFacebookID()) << "not initialised yet";
    Initialise();
    // GetFacebookID answers from the login the service has kept, while UserId is filled by a login
    // made in this run. After a restart the first is "7" and the second is still empty.
    EXPECT_EQ(manager->GetFacebookID(), std::optional<std::string>("7"));
    EXPECT_TRUE(manager->UserId.empty()) << "the ids describe this run's login";
    // Start-up uses a profile path of its own, so this also shows that no login profile was asked
    // for in the new run.
    EXPECT_EQ(GraphPaths(), (std::vector<std::string>{FacebookManager::kStartProfilePath}));
    EXPECT_EQ(manager->UserName, "Ada");
    EXPECT_EQ(PlayerPrefs::GetString("facebookName"), "Ada");
    ASSERT_TRUE(manager->Avatar);
    EXPECT_EQ(manager->Avatar->GetPixel(0, 127), 0xFF8000FFu);
}

// One texture is used for every load. It begins blank, and each refused or missing picture must
// leave it so.
TEST_F(FacebookManagerTest, PicturesAreReadOnlyFromTheSocialPictureFolder) {
    auto t = Engine::Texture2D::Create(FacebookManager::kAvatarSize, FacebookManager::kAvatarSize);
    const auto folder = fb->settings().PicturesDir();
    struct Case {
        std::string url;
        Engine::LogLevel level;
        const char* says;
    };
    // The second address starts with the picture folder's own path but steps out of it through
    // "..", so comparing the start of the text would not be enough. A file missing inside the
    // folder is a warning, while an address that is not allowed is an error.
    const Case cases[] = {
        {"https://example.invalid/7.png", Engine::LogLevel::Error, "no picture of the social service"},
        {"file://" + (folder / "../accounts.json").string(), Engine::LogLevel::Error, "outside the picture folder"},
        {"file:///etc/passwd", Engine::LogLevel::Error, "outside the picture folder"},
        {"file://" + (folder / "missing.png").string(), Engine::LogLevel::Warning, "no picture"},
    };
    for (const auto& k : cases) {
        FacebookManager::LoadImgFromURL("7", k.url, t);
        world.ExpectLogged(k.level, k.says);
        EXPECT_EQ(t->GetPixel(1, 1), 0u) << k.url;
    }
    // The file exists in the right folder but holds no image, so the check that fails is the
    // decoding, not the address.
    fb->SetPicture("9", "no PNG at all");
    FacebookManager::LoadImgFromURL("9", LocalFacebook::PictureUrl(fb->settings(), "9"), t);
    world.ExpectLogged(Engine::LogLevel::Error, "not a PNG");
    // The good picture comes last. It proves that the same texture can be filled, so the zeros
    // above came from the refusals and not from a load that has no effect.
    FacebookManager::LoadImgFromURL("7", LocalFacebook::PictureUrl(fb->settings(), "7"), t);
    EXPECT_EQ(t->GetPixel(1, 1), 0xFF8000FFu);
}

TEST_F(FacebookManagerTest, LogoutWaitsForTheServiceToForgetTheLoginThenRunsOnComplete) {
    ASSERT_EQ(LogIn().completed, 1);
    int done = 0;
    manager->Logout([&] { ++done; });
    // No callback yet: logging out is not finished when the call returns, and code that needs the
    // login gone has to wait for onComplete.
    EXPECT_EQ(done, 0);
    world.RunFor(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(manager->IsLoggedIn());
    EXPECT_TRUE(manager->UserId.empty());
    EXPECT_TRUE(manager->Token.empty());
    manager->Logout([&] { ++done; });  // logged out: nothing to do
    world.RunFor(1);
    // Still 1 after the second call: a logout with nobody logged in does not run its callback, so
    // a caller cannot count on one in that case.
    EXPECT_EQ(done, 1);
}

}  // namespace
