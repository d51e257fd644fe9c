/*
 * Runs the start sequence of the backend in a test world and checks which configuration values
 * hold at each stage. `Init` merely begins the work; stepping the world carries it on, first to
 * the initialized flag and then to the data-fetch flag, by which time the interstitial rule has
 * been copied to `Constant` and the attribution component is enabled. Fetched values come from a
 * file the test writes beforehand, and switches make the fetch or the dependency check fail or
 * stay silent. The last test covers the version match by itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/firebase/BackendDependencies.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/Constant.h"
#include "data/gamedata/JsonHelper.h"
#include "data/remote/AdjustSdkManager.h"
#include "data/remote/GameSetting.h"
#include "data/remote/RemoteConfigDefaults.h"
#include "data/remote/RemoteController.h"
#include "engine/base/Json.h"
#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"
#include "platform/attribution/Attribution.h"
#include "platform/backend/Analytics.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/records/RewardOnlineData.h"
#include "shop/records/OfferBase.h"

using namespace Panterra::DataHelper;
using Panterra::GameData::Constant;
using Platform::Backend::RemoteConfig;

namespace {
// The two pointers do not own their components, which belong to objects created in the world.
// After a restart of the world they must be set again before use.
struct RemoteStart : ::testing::Test {
    Engine::TestWorld world;
    FirebaseHandler* handler = nullptr;
    Root::Scripts::AdjustSdkManager* adjust = nullptr;
    void SetUp() override {
        handler = Engine::GameObject::Create("Firebase")->AddComponent<FirebaseHandler>();
        adjust = Engine::GameObject::Create("Adjust")->AddComponent<Root::Scripts::AdjustSdkManager>();
    }
    // An output stream does not create missing folders, so the parent path is made first. The
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before a following `Init` can lead to a fetch.
    void WriteValues(const std::string& text) {
        auto file = RemoteConfig::DefaultInstance().ValuesFile();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};
}  // namespace

TEST_F(RemoteStart, DefaultsHoldBeforeAnyFetch) {
    // With the fetch left unanswered, whatever is read below can come from the defaults alone. One
    // step is enough for initialization, while the data-fetch flag stays false.
    RemoteConfig::DefaultInstance().controls.NeverAnswer();
    handler->Init();
    world.Step();
    ASSERT_TRUE(FirebaseHandler::isFirebaseInitialized);
    EXPECT_FALSE(FirebaseHandler::isDataFetch);
    auto& rc = RemoteConfig::DefaultInstance();
    // The table and the running configuration must agree on the number of keys, so adding or
    // removing a default means changing both counts.
    EXPECT_EQ(RemoteConfigDefaults().size(), 86u);
    EXPECT_EQ(rc.Keys().size(), 86u);
    EXPECT_EQ(rc.GetString("VERSION"), Engine::Application::version());
    EXPECT_EQ(rc.GetString("INTERSTITIAL_RULE"), "3-9,60#10-20,30#21-31,30#32-190,30");
    EXPECT_TRUE(rc.GetBool("TUTORIAL_PAUSE"));
    EXPECT_FALSE(rc.GetBool("TUTORIAL_NEW_FOOD_CHICKEN"));
    EXPECT_FALSE(rc.GetBool("RATING_RULE_SWITCH"));
    // A default of -1 is distinct from an absent key, which reads as 0 in the check further down.
    EXPECT_EQ(rc.GetLong("REWARD_VIDEO_FREE_LIFE"), -1);
    EXPECT_EQ(rc.GetLong("X2_COIN"), 10);
    EXPECT_EQ(rc.GetString("ONFAIL_ADDGOLD_CONFIG"), "1-ON,2-ON,3-ON,4-ON");
    EXPECT_EQ(rc.GetString("SPECIAL_OFFER_DISPLAY_RULE"), "");  // read by the offers, no default
    EXPECT_FALSE(rc.GetBool("VERSION_FORCE_UPDATE"));
    EXPECT_EQ(rc.GetLong("NO_SUCH_KEY"), 0);

    // The JSON defaults read as the records their readers use.
    auto starter = Engine::FromJsonText<Panterra::Shop::OfferBase>(rc.GetString("OFFER_STARTERPACK_NEW"));
    EXPECT_EQ(starter.skuIndex, 41);
    EXPECT_EQ(starter.idProduct, "starterpack.90off.3.99");
    EXPECT_EQ(starter.price, "$3.99");
    EXPECT_TRUE(starter.noAdsInclude);
    ASSERT_EQ(starter.booster.size(), 4u);
    EXPECT_EQ(starter.booster[3].key, "InstantCook");
    // These checks look at the raw text because the difference is gone once it is read into a
    // record: null and `[]` both become an empty list. A key that is absent, as in the third
    // check, likewise turns into a plain default.
    EXPECT_EQ(rc.GetString("OFFER_DIAMOND_300").find("\"booster\":null") != std::string::npos, true);
    EXPECT_EQ(rc.GetString("OFFER_VIP_1MONTH").find("\"booster\":[]") != std::string::npos, true);
    EXPECT_EQ(rc.GetString("OFFER_DEMI").find("noAdsInclude"), std::string::npos);
    auto steps = VeloraModule::Utility::JsonHelper::FromJson<RewardOnline::RewardOnlineData>(
        VeloraModule::Utility::JsonHelper::FixJson(rc.GetString("ONLINE_REWARD")));
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[5].time, 83);
    EXPECT_EQ(steps[5].reward.gem, 30);
    EXPECT_EQ(steps[0].reward.booster.at(0).boosterName, "InfinityLive");
}

TEST_F(RemoteStart, FetchedValuesAreActiveWhenDataFetchIsSet) {
    // The file is written before `Init`, and its values differ from the defaults: the rule is
    // replaced, and the chicken tutorial goes from false to true.
    WriteValues(R"({"INTERSTITIAL_RULE": "1-2,5", "INTERSTITIAL_SHOW": false, "TUTORIAL_NEW_FOOD_CHICKEN": true})");
    handler->Init();
    EXPECT_FALSE(FirebaseHandler::isFirebaseInitialized);  // nothing happens inside the call
    // The run stops as soon as the flag is set, so the checks below prove that the values were
    // already active and copied at that moment. Code that waits for the flag can read them without
    // a further delay.
    ASSERT_TRUE(world.RunUntil([] { return FirebaseHandler::isDataFetch; }, 2));
    EXPECT_TRUE(FirebaseHandler::isFirebaseInitialized);
    EXPECT_TRUE(RemoteConfig::DefaultInstance().GetBool("TUTORIAL_NEW_FOOD_CHICKEN"));
    EXPECT_EQ(Constant::interstitialRule, "1-2,5");
    EXPECT_FALSE(Constant::isShowInterstitial);
    EXPECT_TRUE(adjust->isEnabled);
    EXPECT_TRUE(Platform::Attribution::Adjust::IsStarted());
    EXPECT_TRUE(Platform::Backend::Analytics::CollectionEnabled());
}

TEST_F(RemoteStart, FailedOrSilentFetchStillEndsTheSequence) {
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* rule;
        const char* logged = nullptr;
    };
    // The first two cases end with the built-in rule although the file holds "remote", which shows
    // that an unfetched value is not used. In the third, the fetch itself works, so the expected
    // rule is the one from the file.
    const Case cases[] = {
        {"failed fetch", [] { RemoteConfig::DefaultInstance().controls.Fail("no network"); },
         Constant::DefaultInterstitialRule},
        {"fetch never answers", [] { RemoteConfig::DefaultInstance().controls.NeverAnswer(); },
         Constant::DefaultInterstitialRule},
        // The start goes on after the check's time-out, and its fetch works.
        {"dependency check never answers", [] { BackendDependencies::SetNeverAnswer(true); }, "remote",
         "Could not resolve all backend dependencies: UnavailableOther"},
    };
    for (auto& c : cases) {
        // Each case needs a fresh world, because the flag left true by the previous case would end
        // the wait at once. `SetUp` then makes new components for it.
        world.Restart();
        SetUp();
        // This marker must be gone at the end in each case, so even a failed fetch has to write
        // the rule instead of leaving the old one.
        Constant::interstitialRule = "stale";
        c.set();
        WriteValues(R"({"INTERSTITIAL_RULE": "remote"})");
        handler->Init();
        // The limit is far above the 2 used for a working fetch, since two of these cases move on
        // after a time-out and not after an answer.
        ASSERT_TRUE(world.RunUntil([] { return FirebaseHandler::isDataFetch; }, 60)) << c.name;
        EXPECT_EQ(Constant::interstitialRule, c.rule) << c.name;
        EXPECT_TRUE(adjust->isEnabled) << c.name;
        if (c.logged) world.ExpectLogged(Engine::LogLevel::Error, c.logged);
    }
}

TEST_F(RemoteStart, DevelopmentBuildTurnsCollectionOff) {
    auto* settings = Engine::GameObject::Create("Settings")->AddComponent<GameSetting>();
    // The flag is set before `Init`, as the start sequence reads it to decide on collection. The
    // earlier test without this setting ends with collection enabled.
    settings->IsDevelopBuild = true;
    handler->Init();
    world.Step();
    EXPECT_FALSE(Platform::Backend::Analytics::CollectionEnabled());
}

TEST(FirebaseRemote, NeedUpdateMatchesOneOfTheHashSeparatedVersions) {
    struct Case {
        const char* current;
        const char* remote;
        bool expect;
    };
    // The remote text is split at `#` and whole parts are compared, so "1.2" does not match
    // "1.20". A trailing separator leaves an empty part, which is why an empty current version
    // matches "1.0#". An empty remote text matches no real version such as "1.2".
    const Case cases[] = {{"1.2", "1.0#1.2#1.3", true}, {"1.2", "1.2", true}, {"1.2", "1.20", false},
                          {"1.2", "", false},           {"", "1.0#", true},   {"1.4", "1.0#1.2", false}};
    for (auto& c : cases) EXPECT_EQ(FirebaseRemote::NeedUpdate(c.current, c.remote), c.expect) << c.remote;
}
