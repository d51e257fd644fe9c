/*
 * Runs AppLovinManager against the local ad mediation and checks what a caller hears, what happens
 * to the music and what reaches analytics. A rig builds the manager, steps the world until its
 * first loads are answered, and hands out callbacks that append to a list, so a test sees how many
 * answers came as well as their values. Tests then change the mediation controls, make a request,
 * and let frames or seconds pass before reading the result. The controls, the clock and the time
 * scale are reached through statics, so a control has to be set before the load or show it should
 * affect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/sound/SoundPlayerData.h"
#include "platform/ads/AdMediation.h"
#include "platform/store/LocalStore.h"
#include "shop/AdManager.h"
#include "shop/AppLovinManager.h"
#include "shop/IAPManager.h"
#include "tests/shop/ShopFixture.h"

using namespace Panterra::Shop;
using Platform::Ads::AdFormat;
using Platform::Ads::AdMediation;
using Platform::Ads::WatchOutcome;
using VeloraModule::Sound::ESoundPlayState;

namespace {
using Answers = std::vector<bool>;

using ShopTesting::UDB;

// Kept apart from the gtest fixture so that a table test can build a new rig for each case;
// AdWorld below joins the two for tests that need just one.
class AdRig : public ShopTesting::ShopRig {
public:
    // With rewardedFill false the first rewarded load fails, so the manager starts with no
    // rewarded ad ready. The interstitial unit keeps its default fill.
    explicit AdRig(bool rewardedFill = true) {
        auto& r = AdMediation::Controls(AdFormat::Rewarded);
        // A show lasts one second in both formats, which is why tests wait 1.1 s to get past the
        // hide.
        r.showSeconds = 1;
        r.fill = rewardedFill;
        AdMediation::Controls(AdFormat::Interstitial).showSeconds = 1;
        auto* go = Engine::GameObject::Create("Ads");
        go->SetActive(false);  // fields first, as the scene asset would set them
        ads = go->AddComponent<AppLovinManager>();
        ads->MaxSdkKey = "local-sdk-key";
        ads->InterstitialAdUnitId = "inter-unit";
        ads->RewardedAdUnitId = "reward-unit";
        go->SetActive(true);
        world.Steps(3);  // initialised, then both formats loaded
    }
    // Records each answer of a request.
    AppLovinManager::AdCallback Into(Answers& answers) {
        // The list is captured by reference, so it must outlive the request; a request can be
        // answered many frames later by a failed load.
        return [&answers](bool v) { answers.push_back(v); };
    }
    ESoundPlayState Music() const { return music->CurrentState(); }
    AppLovinManager* ads = nullptr;
};

class AdWorld : public ::testing::Test, public AdRig {};
}  // namespace

// Each case makes its requests in one frame and then waits, so the table shows both which request
// is answered and how often.
TEST(AppLovinManager, RewardedRequestsAreAnsweredAtMostOnce) {
    struct Case {
        const char* name;
        bool loaded;     // an ad is ready when asked
        bool laterFill;  // later loads succeed
        WatchOutcome outcome;
        int requests;
        // One inner list per request: {{}, {false}} means the first request was never answered and
        // the second heard false once. An empty list is an expectation too, as for an ad hidden
        // without its reward.
        std::vector<Answers> expect;  // per request
        int shows;
    };
    const Case cases[] = {
        {"reward, hide, failed reload", true, false, WatchOutcome::RewardThenHide, 1, {{true}}, 1},
        {"nothing loaded, then the load fails", false, false, WatchOutcome::RewardThenHide, 1, {{false}}, 0},
        {"a second request replaces the first", false, false, WatchOutcome::RewardThenHide, 2, {{}, {false}}, 0},
        {"hidden without reward", true, true, WatchOutcome::HideOnly, 1, {{}}, 1},
        {"display failure", true, true, WatchOutcome::DisplayFailure, 1, {{false}}, 1},
    };
    for (auto& c : cases) {
        AdRig rig(c.loaded);
        ASSERT_EQ(rig.ads->IsRewardedAdReady(), c.loaded) << c.name;
        auto& now = AdMediation::Controls(AdFormat::Rewarded);
        now.outcome = c.outcome;
        // Set after the rig has loaded, so an ad that is already ready stays ready and only later
        // loads feel it.
        now.fill = c.laterFill;
        // Sized before the callbacks are made, because they hold references to the elements and a
        // growing vector would move them.
        std::vector<Answers> answers(c.requests);
        for (auto& a : answers) rig.ads->ShowRewardedAd_Modify(rig.Into(a), AdManager::FREE_LIFE_PLACEMENT);
        // Checked before any frame passes: the music is paused within the request itself, and only
        // when there is an ad to show.
        EXPECT_EQ(rig.Music(), c.loaded ? ESoundPlayState::Pause : ESoundPlayState::Playing) << c.name;
        // Ten seconds cover the one-second show and also the first retry, which comes 2 s after a
        // failed load and answers the requests made with nothing loaded.
        rig.world.RunFor(10);
        EXPECT_EQ(answers, c.expect) << c.name;
        EXPECT_EQ(AdMediation::Shows("reward-unit"), c.shows) << c.name;
        EXPECT_EQ(rig.Music(), ESoundPlayState::Playing) << c.name;
    }
}

// One answer list runs through the whole test, so each expectation repeats the earlier answers and
// would also show a late or doubled one.
TEST_F(AdWorld, InterstitialsAnswerAtOnceUnlessShownAndSkipPlayersWithoutAds) {
    Answers answers;
    // Shown: music paused, then true once hidden, the music back and the display time kept.
    Engine::Clock::Advance(100);
    AdMediation::Controls(AdFormat::Interstitial).fill = false;  // the reload after it fails
    ads->ShowInterstitial(Into(answers));
    EXPECT_EQ(Music(), ESoundPlayState::Pause);
    world.Step();
    EXPECT_EQ(UDB::GetLastInterstitialTime(), Engine::Clock::NowTicks());
    world.RunFor(1.1f);
    EXPECT_EQ(answers, (Answers{true}));
    EXPECT_EQ(Music(), ESoundPlayState::Playing);

    // Not ready: false at once.
    ASSERT_FALSE(AdMediation::IsInterstitialReady("inter-unit"));
    ads->ShowInterstitial(Into(answers));
    EXPECT_EQ(answers, (Answers{true, false}));
    ads->ShowInterstitial();  // no callback is fine
    EXPECT_EQ(AdMediation::Shows("inter-unit"), 1);

    // No ads bought: false, nothing shown, the music untouched.
    AdMediation::Controls(AdFormat::Interstitial).fill = true;
    // Gives the failed unit time to retry and fill, so the refusals below come from the player's
    // status and not from a missing ad.
    world.RunFor(3);
    ASSERT_TRUE(AdMediation::IsInterstitialReady("inter-unit"));
    UDB::SetNoAds(true);
    ads->ShowInterstitial(Into(answers));
    EXPECT_EQ(answers, (Answers{true, false, false}));
    EXPECT_EQ(Music(), ESoundPlayState::Playing);
    // Cleared so that the VIP plan alone has to cause the next refusal.
    UDB::SetNoAds(false);

    // A running VIP plan: the same.
    auto* iap = Engine::GameObject::Create("Purchases")->AddComponent<IAPManager>();
    // The purchase service needs these frames to start and get the store's answer; the step after
    // the purchase then delivers the plan.
    world.Steps(2);
    iap->PurchaseVip("com.panterra.sub1m", "$9.99", nullptr);
    world.Step();
    ads->ShowInterstitial(Into(answers));
    EXPECT_EQ(answers, (Answers{true, false, false, false}));
    EXPECT_EQ(Music(), ESoundPlayState::Playing);
    // Still the single show from the start: no refused request reached the network.
    EXPECT_EQ(AdMediation::Shows("inter-unit"), 1);
    // Rewarded ads stay available to them.
    Answers rewarded;
    ads->ShowRewardedAd_Modify(Into(rewarded));
    world.RunFor(1.1f);
    EXPECT_EQ(rewarded, (Answers{true}));
}

// The caller hears false in the frame of the failure, and the replacement ad is ready one step
// later, with no back-off because a failed display is not a failed load.
TEST_F(AdWorld, AnInterstitialThatFailsToDisplayLeavesTheMusicPlaying) {
    AdMediation::Controls(AdFormat::Interstitial).outcome = WatchOutcome::DisplayFailure;
    Answers answers;
    ads->ShowInterstitial(Into(answers));
    world.Step();
    EXPECT_EQ(answers, (Answers{false}));
    EXPECT_EQ(Music(), ESoundPlayState::Playing);
    world.Step();
    EXPECT_TRUE(AdMediation::IsInterstitialReady("inter-unit"));  // reloaded at once
}

TEST(AppLovinManager, LoadFailuresBackOffInUnscaledTimeAndASuccessStartsAgain) {
    AdRig rig;
    auto* ads = rig.ads;
    Engine::TestWorld& w = rig.world;
    // The network fails every load from now on; a coarser frame keeps the long waits quick.
    AdMediation::Controls(AdFormat::Rewarded).fill = false;
    // With scaled time the retries would never come due here, so reaching eight loads proves that
    // the waits use unscaled time.
    Engine::Time::timeScale = 0;  // a paused level holds nothing back
    Answers first;
    ads->ShowRewardedAd_Modify(rig.Into(first));  // watch the ready ad: its reload is the first failure
    std::vector<float> at;
    int seen = AdMediation::LoadRequests("reward-unit");
    // The expected waits add up to 2+4+8+16+32+64+64 = 190 s, so the 400 s limit is only met when
    // retries stop coming.
    while (at.size() < 8 && Engine::Time::unscaledTime < 400) {
        w.Step(0.05f);
        if (int n = AdMediation::LoadRequests("reward-unit"); n != seen) {
            seen = n;
            at.push_back(Engine::Time::unscaledTime);
        }
    }
    ASSERT_EQ(at.size(), 8u);
    // Eight load times give seven gaps. The wait doubles with each failure and stays at 64 s from
    // the sixth on; the tolerance of 0.2 s absorbs the 0.05 s frames.
    const float expect[] = {2, 4, 8, 16, 32, 64, 64};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(at[i + 1] - at[i], expect[i], 0.2f) << "gap " << i;
    // The eighth request has been seen but its failure may not have been counted yet; this frame
    // lets it arrive.
    w.Step(0.05f);
    EXPECT_EQ(ads->rewardedRetryAttempt, 8);
    EXPECT_EQ(first, (Answers{true}));

    // A success starts the count again: the next failure waits 2 s.
    AdMediation::Controls(AdFormat::Rewarded).fill = true;
    while (!ads->IsRewardedAdReady()) w.Step(0.05f);
    EXPECT_EQ(ads->rewardedRetryAttempt, 0);
    AdMediation::Controls(AdFormat::Rewarded).fill = false;
    Answers answers;
    ads->ShowRewardedAd_Modify(rig.Into(answers));
    // Read again because the successful load raised the count; with the old value the loop would
    // record a load that happened earlier.
    seen = AdMediation::LoadRequests("reward-unit");
    std::vector<float> after;
    while (after.size() < 2) {
        w.Step(0.05f);
        if (int n = AdMediation::LoadRequests("reward-unit"); n != seen) {
            seen = n;
            after.push_back(Engine::Time::unscaledTime);
        }
    }
    EXPECT_NEAR(after[1] - after[0], 2, 0.2f);  // the reload after the hide, then its retry
    Engine::Time::timeScale = 1;
    // The delay is 2 to the power of min(6, n): 5 gives 32 s, while 6 and 9 both give 64 s.
    for (int n : {1, 2, 3, 5, 6, 9}) EXPECT_EQ(AppLovinManager::ReloadDelaySeconds(n), std::pow(2.0f, std::min(6, n)));
}

// The last argument of a request ties it to an object: once that object is destroyed, the answer
// is dropped instead of calling into captured state that may be gone.
TEST_F(AdWorld, ACallerThatIsGoneHearsNoLateAnswer) {
    AdMediation::Controls(AdFormat::Rewarded).fill = false;
    ads->ShowRewardedAd_Modify([](bool) {});  // uses the ready ad
    // Long enough for the one-second show and the failed reload, but short of the retry 2 s later,
    // so the next request is still waiting when its popup is destroyed.
    world.RunFor(1.5f);                       // watched; the reload fails
    ASSERT_FALSE(ads->IsRewardedAdReady());
    auto* popup = Engine::GameObject::Create("FreeLifePopup");
    int heard = 0;
    ads->ShowRewardedAd_Modify([&](bool) { ++heard; }, AdManager::FREE_LIFE_PLACEMENT, popup);
    Engine::Destroy(popup);
    world.RunFor(10);  // the next load failure answers the request
    EXPECT_EQ(heard, 0);

    auto* live = Engine::GameObject::Create("FreeDiamondPopup");
    Answers answers;
    ads->ShowRewardedAd_Modify(Into(answers), AdManager::FREE_DIAMOND_PLACEMENT, live);
    // The control case with a living owner. Waits have doubled by now, so the next failed load can
    // be several seconds away; later failures add no second answer.
    world.RunFor(20);
    EXPECT_EQ(answers, (Answers{false}));
}

TEST_F(AdWorld, LoadsDisplaysAndRevenueReachAnalytics) {
    Answers answers;
    ads->ShowRewardedAd_Modify(Into(answers));
    world.RunFor(1.1f);
    // The first loads, the show, and the reload after it.
    const std::pair<const char*, std::size_t> counts[] = {
        {"af_inters_api_load", 1}, {"af_reward_api_load", 2}, {"af_reward_show", 1}, {"af_inters_show", 0}};
    for (auto& [name, n] : counts) {
        EXPECT_EQ(Events(name).size(), n) << name;
        EXPECT_EQ(Attribution("appsflyer", name).size(), n) << name;
    }
    auto impressions = Events("ad_impression");
    ASSERT_EQ(impressions.size(), 1u);
    // Names are collected in the order sent, so the comparison fixes the order of the parameters
    // as well as their presence.
    std::vector<std::string> names;
    for (auto& p : impressions[0].parameters) names.push_back(p.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    EXPECT_EQ(Param(impressions[0], "ad_platform"), "AppLovin");
    EXPECT_EQ(Param(impressions[0], "ad_source"), "LocalAds");
    EXPECT_EQ(Param(impressions[0], "ad_unit_name"), "reward-unit");
    EXPECT_EQ(Param(impressions[0], "ad_format"), "REWARDED");
    EXPECT_EQ(std::get<double>(*impressions[0].Find("value")), 0.002);
    EXPECT_EQ(Param(impressions[0], "currency"), "USD");
    // The key reaches the network and no log.
    EXPECT_TRUE(AdMediation::HasSdkKey());
    for (auto& r : Engine::LogSink::Records()) EXPECT_EQ(r.message.find("local-sdk-key"), std::string::npos);
    EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Info, "MAX SDK Initialized"));
}

TEST_F(AdWorld, TheOlderFacadeRegistersAndMarksItsInterstitialLoading) {
    auto* facade = Engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    EXPECT_EQ(ServiceLocator::Instance().Resolve<AdManager>(), facade);
    // Adding the component registers it at once, but the interstitial is marked as loading only in
    // the first frame.
    EXPECT_EQ(facade->interstitialState, AdState::None);
    world.Step();
    EXPECT_EQ(facade->interstitialState, AdState::Loading);
    EXPECT_EQ(facade->soundManager.Get(), sound);
    EXPECT_FALSE(facade->showingAds);
    Engine::Destroy(&facade->gameObject());
    Engine::Destroy(&ads->gameObject());
    // The locator is checked after a step, once the destroyed objects have been torn down and have
    // taken their registrations with them.
    world.Step();
    EXPECT_FALSE(ServiceLocator::Instance().Contains<AdManager>());
    EXPECT_FALSE(ServiceLocator::Instance().Contains<AppLovinManager>());
}
