// The local social stand-in: identities shared through the cloud folder, the login kept on the device, the
// Graph answers the game reads, and the test controls.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/testing/TestWorld.h"
#include "platform/backend/LocalFacebookToken.h"
#include "platform/social/LocalFacebook.h"

namespace {
namespace fs = std::filesystem;
using namespace Platform::Social;

// Differs from the next path only by the email field, which lets a test show that an email is
// given only when asked for.
constexpr const char* kProfileWithEmail = "/me?fields=first_name,email,picture.width(128).height(128)";
constexpr const char* kProfile = "/me?fields=first_name,picture.width(128).height(128)";
// The limit sets the page size that the paging test counts on.
constexpr const char* kFriends = "me/friends?fields=id,first_name,picture.width(128).height(128)&limit=100";

// Installs made from one fixture share the world's cloud folder and so the identities, but each
// name has its own data folder and so its own login.
class LocalFacebookTest : public ::testing::Test {
protected:
    SocialSettings Install(const std::string& name, const std::string& user = {}) {
        SocialSettings s;
        s.cloudDir = world.dataDir() / "cloud";
        s.dataDir = world.dataDir() / name;
        s.userId = user;
        return s;
    }
    // Runs the world for at most a second and returns nothing if no answer came. The callback
    // writes to a local of this method, so tests that expect a late answer or none call the login
    // directly.
    std::optional<LoginResult> LogIn(LocalFacebook& fb) {
        std::optional<LoginResult> got;
        fb.LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                                    [&](const LoginResult& r) { got = r; });
        EXPECT_FALSE(got) << "answered inside the call";
        world.RunUntil([&] { return got.has_value(); }, 1);
        return got;
    }
    std::optional<GraphResult> Graph(LocalFacebook& fb, const std::string& path) {
        std::optional<GraphResult> got;
        fb.API(path, HttpMethod::GET, [&](const GraphResult& r) { got = r; });
        world.RunUntil([&] { return got.has_value(); }, 1);
        return got;
    }
    // Makes identity "1" and n friends with ids counted up from 100, each friendship entered on
    // both sides. For n = 120 the ids run from 100 to 219. out[0] is looked up anew in each round
    // because push_back may move the elements.
    static std::vector<Identity> Crowd(int n) {
        std::vector<Identity> out{{"1", "Me", "me@example.invalid", {}}};
        for (int i = 0; i < n; ++i) {
            out.push_back({std::to_string(100 + i), "Friend" + std::to_string(i), std::nullopt, {"1"}});
            out[0].friends.push_back(std::to_string(100 + i));
        }
        return out;
    }
    Engine::TestWorld world;
};

TEST_F(LocalFacebookTest, TwoInstallsOnOneCloudLogInAsTwoIdentitiesThatAreFriends) {
    LocalFacebook a(Install("a", "11")), b(Install("b", "22"));
    // Written through the first install only; the second must find the same identities in the
    // shared cloud folder.
    ASSERT_TRUE(a.SetIdentities({{"11", "Ann", "ann@example.invalid", {"22"}}, {"22", "Bob", std::nullopt, {"11"}}}));

    auto la = LogIn(a), lb = LogIn(b);
    ASSERT_TRUE(la && la->Token && lb && lb->Token);
    EXPECT_EQ(la->Token->UserId, "11");
    EXPECT_EQ(lb->Token->UserId, "22");
    // The backend reads the identity out of the token.
    auto decoded = Platform::Backend::LocalFacebookToken::Decode(la->Token->TokenString);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->email, "ann@example.invalid");

    auto fa = Graph(a, kFriends), fb = Graph(b, kFriends);
    ASSERT_TRUE(fa && fb);
    ASSERT_TRUE(fa->Error.empty()) << fa->Error;
    EXPECT_EQ((*fa->ResultDictionary)["data"][0]["id"], "22");
    EXPECT_EQ((*fa->ResultDictionary)["data"][0]["first_name"], "Bob");
    EXPECT_EQ((*fb->ResultDictionary)["data"][0]["id"], "11");
    // When all friends fit on one page there is no paging entry at all, so a reader can take its
    // presence as the sign of more.
    EXPECT_FALSE(fa->ResultDictionary->contains("paging"));
}

TEST_F(LocalFacebookTest, AHundredAndTwentyFriendsGiveAPageOfAHundredInFileOrderAndANextPage) {
    LocalFacebook fb(Install("a", "1"));
    ASSERT_TRUE(fb.SetIdentities(Crowd(120)));
    ASSERT_TRUE(LogIn(fb)->Token);

    auto page = Graph(fb, kFriends);
    ASSERT_TRUE(page && page->Error.empty());
    // A reference into `page`, which therefore has to stay alive until the next link has been read
    // from it.
    const auto& j = *page->ResultDictionary;
    ASSERT_EQ(j["data"].size(), 100u);
    EXPECT_EQ(j["data"][0]["id"], "100");
    // With ids from 100 in file order, index 99 must hold "199"; a sorted or shuffled list would
    // show here or at index 0.
    EXPECT_EQ(j["data"][99]["id"], "199");
    ASSERT_TRUE(j["paging"]["next"].is_string());

    // The next link is passed back to API as it stands, the way a caller pages: 120 friends less
    // the first 100 leave 20.
    auto rest = Graph(fb, j["paging"]["next"].get<std::string>());
    ASSERT_TRUE(rest && rest->Error.empty());
    EXPECT_EQ((*rest->ResultDictionary)["data"].size(), 20u);
    EXPECT_FALSE(rest->ResultDictionary->contains("paging"));
}

TEST_F(LocalFacebookTest, ProfilesGiveTheAskedFieldsAndOtherPathsAreErrors) {
    // Logs in as "2", the identity without an email, so the same request can be made with and
    // without one on record.
    LocalFacebook fb(Install("a", "2"));
    ASSERT_TRUE(fb.SetIdentities({{"1", "Eve", "eve@example.invalid", {}}, {"2", "Noel", std::nullopt, {}}}));
    ASSERT_TRUE(LogIn(fb)->Token);

    auto withEmail = Graph(fb, kProfileWithEmail);
    ASSERT_TRUE(withEmail && withEmail->Error.empty());
    EXPECT_EQ((*withEmail->ResultDictionary)["first_name"], "Noel");
    EXPECT_FALSE(withEmail->ResultDictionary->contains("email")) << "the identity has none";
    const std::string url = (*withEmail->ResultDictionary)["picture"]["data"]["url"];
    // The picture is a file in the shared cloud folder named after the identity's id. The expected
    // path is normalised because the link is compared as text.
    EXPECT_EQ(url, "file://" + (world.dataDir() / "cloud/social/pictures/2.png").lexically_normal().string());

    // The control overrides the user named in the settings, and a second login on the same object
    // switches the identity.
    fb.Controls().loginAs = "1";
    ASSERT_TRUE(LogIn(fb)->Token);
    EXPECT_EQ((*Graph(fb, kProfileWithEmail)->ResultDictionary)["email"], "eve@example.invalid");
    EXPECT_FALSE(Graph(fb, kProfile)->ResultDictionary->contains("email"));

    // A bare "/me", a profile request without the picture, and friends without a query are refused
    // like an unknown path. The refusal still arrives as an answer, so a caller is not left
    // waiting.
    for (const char* path : {"/me", "/me?fields=first_name,email", "me/friends", "/../accounts"}) {
        auto r = Graph(fb, path);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->Error.empty()) << path;
    }
}

TEST_F(LocalFacebookTest, TheLoginIsKeptOwnerOnlyAcrossARestartAndTheLogOutDeletesIt) {
    const auto settings = Install("a");
    {
        // This instance ends with its block, so the next one can know of the login only from the
        // file.
        LocalFacebook fb(settings);
        auto r = LogIn(fb);
        ASSERT_TRUE(r && r->Token);
        EXPECT_EQ(r->Token->UserId, LocalFacebook::kDefaultId) << "a missing identities file gets one identity";
    }
    const fs::path file = settings.Resolved().LoginFile();
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Owner may read and write, and nobody else has any access, since the file holds the login
    // token.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    // Masks only the group and other bits: the folder must be closed to them, whatever the owner's
    // own bits are.
    EXPECT_EQ(st.st_mode & 077, 0u);

    LocalFacebook again(settings);
    EXPECT_FALSE(again.IsInitialized());
    bool ready = false;
    // The saved login is picked up through Init, and the ready callback comes while the world
    // runs, not inside the call.
    again.Init([&] { ready = true; }, {});
    ASSERT_TRUE(world.RunUntil([&] { return ready; }, 1));
    EXPECT_TRUE(again.IsLoggedIn());
    EXPECT_EQ(again.CurrentAccessToken()->UserId, LocalFacebook::kDefaultId);

    again.LogOut();
    EXPECT_TRUE(again.IsLoggedIn()) << "the SDK forgets the login a frame later";
    // The login and its file go together: once IsLoggedIn turns false, the file must be gone as
    // well.
    ASSERT_TRUE(world.RunUntil([&] { return !again.IsLoggedIn(); }, 1));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(LocalFacebookTest, ADamagedLoginFileCountsAsLoggedOutAndIsSetAside) {
    const auto settings = Install("a");
    const fs::path file = settings.Resolved().LoginFile();
    fs::create_directories(file.parent_path());
    // Well-formed JSON whose token is not a genuine one, so the check has to look past the syntax.
    std::ofstream(file) << R"({"userId":"1","token":"not ours"})";

    LocalFacebook fb(settings);
    bool ready = false;
    fb.Init([&] { ready = true; }, {});
    ASSERT_TRUE(world.RunUntil([&] { return ready; }, 1));
    world.ExpectLogged(Engine::LogLevel::Error, "login.json");
    EXPECT_FALSE(fb.IsLoggedIn());
    EXPECT_FALSE(fs::exists(file));
    // The damaged file is renamed, not deleted, and its old name is free for the next login.
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-1"));
}

TEST_F(LocalFacebookTest, ADamagedIdentitiesFileIsRefusedOnceAndLeftAsItIs) {
    const auto settings = Install("a");
    const fs::path file = settings.Resolved().AccountsFile();
    fs::create_directories(file.parent_path());
    // Parses as JSON, but the id would climb out of a folder if used in a file name, as the
    // picture paths do with ids.
    const std::string damaged = R"({"identities":[{"id":"../x","first_name":"Mallory"}]})";
    std::ofstream(file) << damaged;

    LocalFacebook fb(settings);
    auto r = LogIn(fb);
    ASSERT_TRUE(r);
    // An unusable identities file ends the login as cancelled, with no token.
    EXPECT_TRUE(r->Cancelled);
    EXPECT_FALSE(r->Token);
    world.ExpectLogged(Engine::LogLevel::Error, "accounts.json");
    // Unlike a damaged login file, this one is neither renamed nor rewritten: it sits in the
    // shared cloud folder, and its text must match what was planted.
    EXPECT_EQ(Engine::Assets::ReadFile(file), damaged);
    EXPECT_FALSE(fb.IsLoggedIn());
}

TEST_F(LocalFacebookTest, TestControlsShapeTheNextAnswers) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(SocialControls&);
        bool cancelled, error;
    };
    // Cancelled and failed are separate outcomes, and each case expects exactly one: an unknown
    // user counts as cancelled, while being offline is an error.
    const Case cases[] = {
        {"cancel next", [](SocialControls& c) { c.nextLogin = LoginScript::Cancel; }, true, false},
        {"fail next", [](SocialControls& c) { c.nextLogin = LoginScript::Fail; }, false, true},
        {"offline", [](SocialControls& c) { c.response.SetOffline(); }, false, true},
        {"failing", [](SocialControls& c) { c.response.Fail("down"); }, false, true},
        {"unknown user", [](SocialControls& c) { c.loginAs = "nobody"; }, true, false},
    };
    for (const auto& k : cases) {
        // Each case name gives its own data folder, so the check for an absent login file cannot
        // be upset by another case.
        LocalFacebook fb(Install(k.name));
        k.set(fb.Controls());
        auto r = LogIn(fb);
        ASSERT_TRUE(r) << k.name;
        EXPECT_EQ(r->Cancelled, k.cancelled) << k.name;
        EXPECT_EQ(!r->Error.empty(), k.error) << k.name;
        EXPECT_FALSE(fb.IsLoggedIn()) << k.name;
        EXPECT_FALSE(fs::exists(fb.settings().LoginFile())) << k.name;
    }

    LocalFacebook fb(Install("timing"));
    fb.Controls().nextLogin = LoginScript::Cancel;
    EXPECT_TRUE(LogIn(fb)->Cancelled);
    EXPECT_TRUE(LogIn(fb)->Token) << "a scripted login is used up by one login";

    // Five frames of delay come on top of the one an answer takes, so five steps bring nothing and
    // the sixth does.
    fb.Controls().response.DelayFrames(5);
    std::optional<GraphResult> late;
    fb.API(kProfile, HttpMethod::GET, [&](const GraphResult& r) { late = r; });
    world.Steps(5);
    EXPECT_FALSE(late);
    world.Step();
    EXPECT_TRUE(late);

    // Drops the delay first, so that only the profile script shapes the next two answers.
    fb.Controls().response = {};
    fb.Controls().profile = ProfileScript::Cancelled;
    EXPECT_TRUE(Graph(fb, kProfile)->Cancelled);
    fb.Controls().profile = ProfileScript::Error;
    EXPECT_FALSE(Graph(fb, kProfile)->Error.empty());

    fb.Controls().response.NeverAnswer();
    bool answered = false;
    fb.LogInWithReadPermissions({"public_profile"}, [&](const LoginResult&) { answered = true; });
    world.RunFor(5);
    EXPECT_FALSE(answered);

    // A request is logged with its permissions joined by commas, in the order given. The first
    // entry is the cancelled login and the last is the one that got no answer, so logging does not
    // depend on the outcome.
    const std::vector<SocialRequest> expected{{"login", "public_profile,email,user_friends"}};
    EXPECT_EQ(std::vector<SocialRequest>(fb.Requests().begin(), fb.Requests().begin() + 1), expected);
    EXPECT_EQ(fb.Requests().back(), (SocialRequest{"login", "public_profile"}));
}

TEST_F(LocalFacebookTest, InitCanBeHeldBackAndTheHideHandlerRaised) {
    LocalFacebook fb(Install("a"));
    fb.Controls().initNeverCompletes = true;
    std::vector<bool> shown;
    bool ready = false;
    fb.Init([&] { ready = true; }, [&](bool s) { shown.push_back(s); });
    world.RunFor(2);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(fb.IsInitialized());
    // Reaches the second callback given to Init at once, even though initialisation has not
    // completed; the value is passed on unchanged.
    fb.RaiseHide(false);
    fb.RaiseHide(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
