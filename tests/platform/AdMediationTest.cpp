/*
 * Drives the ad mediation through its static calls and checks which events come back, and on which
 * frame. Calls only make requests: the answers arrive when the test world steps, so each test
 * makes its calls, steps, and then reads the recorder. The recorder turns events of both formats
 * into one ordered list of strings, which lets a single comparison cover kind, detail and order.
 * An ad can be shown once the SDK is initialised and a load has been answered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "platform/ads/AdMediation.h"

using namespace Platform::Ads;

namespace {
// Records every event of both formats as "<format>:<event>[:<detail>]".
struct Recorder {
    std::vector<std::string> events;
    // The handlers hold a pointer to this object, so a recorder must stay in place and alive while
    // events can still be raised.
    Recorder() {
        Hook(AdMediation::Interstitial(), "inter");
        Hook(AdMediation::Rewarded(), "rewarded");
        AdMediation::OnSdkInitializedEvent().Subscribe([this](SdkConfiguration c) {
            events.push_back(c.IsSuccessfullyInitialized ? "sdk:initialised" : "sdk:failed");
        });
    }
    // The prefix is copied into each handler, since the handlers run long after this call has
    // returned.
    void Hook(FullscreenAdEvents& e, std::string f) {
        e.OnAdLoadedEvent.Subscribe([=, this](std::string, AdInfo) { events.push_back(f + ":loaded"); });
        e.OnAdLoadFailedEvent.Subscribe(
            [=, this](std::string, ErrorInfo err) { events.push_back(f + ":load failed:" + err.CodeName()); });
        e.OnAdDisplayFailedEvent.Subscribe([=, this](std::string, ErrorInfo err, AdInfo) {
            events.push_back(f + ":display failed:" + err.CodeName());
        });
        e.OnAdDisplayedEvent.Subscribe([=, this](std::string, AdInfo) { events.push_back(f + ":displayed"); });
        e.OnAdRevenuePaidEvent.Subscribe(
            [=, this](std::string, AdInfo i) { events.push_back(f + ":revenue:" + i.NetworkName + ":" + i.AdFormat); });
        e.OnAdClickedEvent.Subscribe([=, this](std::string, AdInfo) { events.push_back(f + ":clicked"); });
        e.OnAdReceivedRewardEvent.Subscribe(
            [=, this](std::string, Reward, AdInfo) { events.push_back(f + ":reward"); });
        e.OnAdHiddenEvent.Subscribe([=, this](std::string, AdInfo) { events.push_back(f + ":hidden"); });
    }
    // Empties the list while returning it, so each call gives just the events since the last one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using List = std::vector<std::string>;
}  // namespace

TEST(AdMediation, InitialisesThenLoadsAndAnswersTheFrameAfter) {
    Engine::TestWorld world;
    Recorder r;
    AdMediation::SetSdkKey("local-key");
    AdMediation::LoadInterstitial("inter");  // before the SDK: refused
    AdMediation::InitializeSdk();
    EXPECT_TRUE(r.events.empty());  // nothing inside a call
    world.Step();
    // The answers come in the order of the calls: the load was asked for before the
    // initialisation, so its refusal is heard first.
    EXPECT_EQ(r.Take(), (List{"inter:load failed:SdkNotInitialized", "sdk:initialised"}));
    EXPECT_TRUE(AdMediation::IsInitialized());

    AdMediation::LoadInterstitial("inter");
    AdMediation::LoadInterstitial("inter");  // already loading: ignored
    AdMediation::LoadRewardedAd("reward");
    EXPECT_FALSE(AdMediation::IsInterstitialReady("inter"));
    world.Step();
    EXPECT_EQ(r.Take(), (List{"inter:loaded", "rewarded:loaded"}));
    EXPECT_TRUE(AdMediation::IsInterstitialReady("inter"));
    EXPECT_FALSE(AdMediation::IsRewardedAdReady("inter"));  // a unit answers for its own format only
    // Counts requests, not loads: the one refused before the SDK was ready, the one that loaded,
    // and the one ignored while loading.
    EXPECT_EQ(AdMediation::LoadRequests("inter"), 3);
}

// Each case bends one control and then loads, and the expected list holds whatever was heard
// within the given number of frames.
TEST(AdMediation, LoadFailuresFollowTheControls) {
    Engine::TestWorld world;
    struct Case {
        const char* name;
        void (*set)(AdUnitControls&);
        int frames;
        List expect;
    };
    const Case cases[] = {
        {"no fill", [](AdUnitControls& c) { c.fill = false; }, 1, {"rewarded:load failed:NoFill"}},
        {"offline", [](AdUnitControls& c) { c.response.SetOffline(); }, 1, {"rewarded:load failed:NoNetwork"}},
        {"failing", [](AdUnitControls& c) { c.response.Fail("boom"); }, 1, {"rewarded:load failed:Unspecified"}},
        {"delayed, early", [](AdUnitControls& c) { c.response.DelayFrames(3); }, 3, {}},
        {"delayed, due", [](AdUnitControls& c) { c.response.DelayFrames(3); }, 4, {"rewarded:loaded"}},
        {"never", [](AdUnitControls& c) { c.response.NeverAnswer(); }, 60, {}},
    };
    for (auto& c : cases) {
        world.Restart();
        AdMediation::InitializeSdk();
        world.Step();
        // Created after the initialisation has been answered, so "sdk:initialised" does not appear
        // in the expected lists.
        Recorder r;
        c.set(AdMediation::Controls(AdFormat::Rewarded));
        AdMediation::LoadRewardedAd("reward");
        // An undisturbed load is answered on the first step. A delay of 3 frames adds to that, so
        // nothing is heard after 3 steps and the ad is loaded after 4.
        world.Steps(c.frames);
        EXPECT_EQ(r.Take(), c.expect) << c.name;
    }
}

TEST(AdMediation, AShownAdCoversTheGameForItsTimeThenEndsWithItsOutcome) {
    // Half-second frames make the timing countable: an ad of 3 seconds covers 6 frames.
    Engine::TestWorld world{Engine::FixedFrame{0.5f}};
    struct Case {
        const char* name;
        WatchOutcome outcome;
        bool click;
        List atShow, atEnd;
    };
    const Case cases[] = {
        {"reward then hide",
         WatchOutcome::RewardThenHide,
         true,
         {"rewarded:displayed", "rewarded:revenue:LocalAds:REWARDED", "rewarded:clicked"},
         {"rewarded:reward", "rewarded:hidden"}},
        {"hide only",
         WatchOutcome::HideOnly,
         false,
         {"rewarded:displayed", "rewarded:revenue:LocalAds:REWARDED"},
         {"rewarded:hidden"}},
        {"display failure", WatchOutcome::DisplayFailure, false, {"rewarded:display failed:AdDisplayFailed"}, {}},
    };
    for (auto& c : cases) {
        world.Restart();
        AdMediation::InitializeSdk();
        auto& controls = AdMediation::Controls(AdFormat::Rewarded);
        controls.outcome = c.outcome;
        controls.click = c.click;
        controls.showSeconds = 3;
        world.Step();
        AdMediation::LoadRewardedAd("reward");
        world.Step();
        Recorder r;
        AdMediation::ShowRewardedAd("reward");
        // The ad is spent within the call itself, before any frame has run, even when the display
        // is going to fail.
        EXPECT_FALSE(AdMediation::IsRewardedAdReady("reward")) << c.name;  // used up
        world.Step();
        EXPECT_EQ(r.Take(), c.atShow) << c.name;
        EXPECT_EQ(AdMediation::IsShowingAd(), c.outcome != WatchOutcome::DisplayFailure) << c.name;
        world.Steps(4);  // 2.5 s after the show: still covering
        EXPECT_TRUE(r.Take().empty()) << c.name;
        // Two more frames bring the total to 1 + 4 + 2 = 7, or 3.5 seconds, which is past the 3
        // seconds of the ad.
        world.Steps(2);
        EXPECT_EQ(r.Take(), c.atEnd) << c.name;
        EXPECT_FALSE(AdMediation::IsShowingAd()) << c.name;
    }
}

TEST(AdMediation, ShowingWithoutAReadyAdOrOverAnotherFailsToDisplay) {
    Engine::TestWorld world;
    AdMediation::InitializeSdk();
    world.Step();
    AdMediation::LoadInterstitial("inter");
    AdMediation::LoadRewardedAd("reward");
    world.Step();
    Recorder r;
    AdMediation::ShowRewardedAd("nothing-loaded");
    AdMediation::ShowInterstitial("inter");
    // This ad is loaded, so the refusal comes from the interstitial alone. The three calls share
    // one step, and their results arrive in call order.
    AdMediation::ShowRewardedAd("reward");  // the interstitial covers the game already
    world.Step();
    EXPECT_EQ(r.Take(), (List{"rewarded:display failed:FullscreenAdNotReady", "inter:displayed",
                              "inter:revenue:LocalAds:INTER", "rewarded:display failed:FullscreenAdAlreadyShowing"}));
    EXPECT_TRUE(AdMediation::IsRewardedAdReady("reward"));  // not used up by the refused show
}
