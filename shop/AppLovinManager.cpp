/*
 * Runs the ads as a cycle of mediation events. Awake starts the SDK, and its initialized event
 * attaches the handlers and requests the first ad of both formats. A show request parks its
 * callback in the slot of its format, and a later event hands the result over through Answer. A
 * hidden ad or a display failure loads the next ad at once, while a load failure schedules a
 * delayed reload. The handlers sit on events that do not belong to this object, so OnDestroy has
 * to detach them.
 */
#include "shop/AppLovinManager.h"

#include <algorithm>

#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "platform/ads/AdMediation.h"
#include "platform/attribution/Attribution.h"

namespace Panterra::Shop {
namespace {
using Panterra::GameData::FirebaseEvents;
using Platform::Ads::AdInfo;
using Platform::Ads::AdMediation;
using Platform::Ads::ErrorInfo;
using Platform::Ads::Reward;

// Load and display events go to both sinks under one name.
void LogAdEvent(const std::string& name) {
    FirebaseEvents::LogEvent(name);
    Platform::Attribution::AppsFlyer::SendEvent(name);
}

// Called only from the two revenue-paid handlers, so an ad that displays without a revenue event
// adds no ad_impression. The revenue goes out as the network gives it, labelled USD without
// conversion, and to Firebase only.
void LogImpression(const AdInfo& adInfo) {
    FirebaseEvents::LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                               {"ad_source", adInfo.NetworkName},
                                               {"ad_unit_name", adInfo.AdUnitIdentifier},
                                               {"ad_format", adInfo.AdFormat},
                                               {"value", adInfo.Revenue},
                                               {"currency", std::string("USD")}});
}

// Subscribes a handler and returns the function that undoes it, so events with different argument
// lists can share one cleanup list. The returned function holds the event by reference, so the
// event must outlive it.
template <class... A, class F>
std::function<void()> Attach(Engine::Event<A...>& event, F&& handler) {
    auto id = event.Subscribe(std::forward<F>(handler));
    return [&event, id] { event.Unsubscribe(id); };
}
}  // namespace

void AppLovinManager::Awake() {
    ServiceLocator::Instance().Register<AppLovinManager>(this);
    Engine::DontDestroyOnLoad(&gameObject());
    // Subscribed before InitializeSdk, so the initialized event is heard even if it is raised
    // during that call. Without it no handler is attached and no ad is ever loaded.
    sdkSubscription_ =
        AdMediation::OnSdkInitializedEvent().Subscribe([this](Platform::Ads::SdkConfiguration) { OnSdkInitialized(); });
    AdMediation::SetSdkKey(MaxSdkKey);
    AdMediation::InitializeSdk();
}

void AppLovinManager::Start() {
    if (soundManager) return;
    soundManager = FindService<VeloraModule::Sound::SoundManager>();
}

void AppLovinManager::OnDestroy() {
    ServiceLocator::Instance().Remove<AppLovinManager>(this);
    Unsubscribe();
}

// The handlers capture a raw `this`, so an event raised after destruction would reach a dead
// object. If the SDK never initialized, the list is empty and only the SDK subscription is
// dropped.
void AppLovinManager::Unsubscribe() {
    AdMediation::OnSdkInitializedEvent().Unsubscribe(sdkSubscription_);
    for (auto& off : unsubscribe_) off();
    unsubscribe_.clear();
}

void AppLovinManager::OnSdkInitialized() {
    Engine::Log("MAX SDK Initialized");
    // Without this guard a repeated event would subscribe the handlers twice: one load would be
    // logged as two, and one failure would schedule two reloads.
    if (adsStarted_) return;  // the handlers are in place already
    adsStarted_ = true;
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AppLovinManager::InitializeInterstitialAds() {
    auto& e = AdMediation::Interstitial();
    unsubscribe_.push_back(
        Attach(e.OnAdLoadedEvent, [this](std::string u, AdInfo i) { OnInterstitialLoadedEvent(u, i); }));
    unsubscribe_.push_back(
        Attach(e.OnAdLoadFailedEvent, [this](std::string u, ErrorInfo err) { OnInterstitialFailedEvent(u, err); }));
    unsubscribe_.push_back(Attach(e.OnAdDisplayFailedEvent, [this](std::string u, ErrorInfo err, AdInfo i) {
        InterstitialFailedToDisplayEvent(u, err, i);
    }));
    unsubscribe_.push_back(
        Attach(e.OnAdDisplayedEvent, [this](std::string u, AdInfo i) { OnInterstitialAdDisplayed(u, i); }));
    unsubscribe_.push_back(
        Attach(e.OnAdHiddenEvent, [this](std::string u, AdInfo i) { OnInterstitialDismissedEvent(u, i); }));
    unsubscribe_.push_back(
        Attach(e.OnAdRevenuePaidEvent, [this](std::string u, AdInfo i) { OnInterstitialRevenuePaidEvent(u, i); }));
    // The first load comes after the handlers are attached. A failure nobody heard would schedule
    // no reload, and the cycle would stop there.
    LoadInterstitial();
}

// Rewarded ads have two more events than interstitials: the click, which is only logged, and the
// granted reward, which is what answers true.
void AppLovinManager::InitializeRewardedAds() {
    auto& e = AdMediation::Rewarded();
    unsubscribe_.push_back(
        Attach(e.OnAdLoadedEvent, [this](std::string u, AdInfo i) { OnRewardedAdLoadedEvent(u, i); }));
    unsubscribe_.push_back(
        Attach(e.OnAdLoadFailedEvent, [this](std::string u, ErrorInfo err) { OnRewardedAdFailedEvent(u, err); }));
    unsubscribe_.push_back(Attach(e.OnAdDisplayFailedEvent, [this](std::string u, ErrorInfo err, AdInfo i) {
        OnRewardedAdFailedToDisplayEvent(u, err, i);
    }));
    unsubscribe_.push_back(
        Attach(e.OnAdDisplayedEvent, [this](std::string u, AdInfo i) { OnRewardedAdDisplayedEvent(u, i); }));
    unsubscribe_.push_back(
        Attach(e.OnAdClickedEvent, [this](std::string u, AdInfo i) { OnRewardedAdClickedEvent(u, i); }));
    unsubscribe_.push_back(
        Attach(e.OnAdHiddenEvent, [this](std::string u, AdInfo i) { OnRewardedAdDismissedEvent(u, i); }));
    unsubscribe_.push_back(Attach(e.OnAdReceivedRewardEvent, [this](std::string u, Reward r, AdInfo i) {
        OnRewardedAdReceivedRewardEvent(u, r, i);
    }));
    unsubscribe_.push_back(
        Attach(e.OnAdRevenuePaidEvent, [this](std::string u, AdInfo i) { OnRewardedAdRevenuePaidEvent(u, i); }));
    LoadRewardedAd();
}

// ---- requests ----

void AppLovinManager::ShowInterstitial(AdCallback callBack, const Engine::Object* owner) {
    // Stored before the checks, so a refusal below goes through the same Answer path as a real
    // result and leaves the slot empty.
    onCallbackInterstitialEvent = std::move(callBack);
    Keep(interstitialPending_, owner);
    if (GlobalFunction::IsNoAds() || GlobalFunction::IsVipSubscription()) {
        AnswerInterstitial(false);
        return;
    }
    if (AdMediation::IsInterstitialReady(InterstitialAdUnitId)) {
        // From here the callback stays in its slot until the hidden event or a failure event
        // answers it.
        AdMediation::ShowInterstitial(InterstitialAdUnitId);
        PauseMusic();
    } else {
        AnswerInterstitial(false);
    }
}

void AppLovinManager::ShowRewardedAd_Modify(AdCallback callBack, const std::string&, const Engine::Object* owner) {
    // No test for removed ads or the VIP plan here, unlike ShowInterstitial: rewarded ads stay
    // open to those players.
    callBackAds = std::move(callBack);
    Keep(rewardedPending_, owner);
    if (AdMediation::IsRewardedAdReady(RewardedAdUnitId)) {
        AdMediation::ShowRewardedAd(RewardedAdUnitId);
        PauseMusic();
    }
}

void AppLovinManager::LoadInterstitial() { AdMediation::LoadInterstitial(InterstitialAdUnitId); }
void AppLovinManager::LoadRewardedAd() { AdMediation::LoadRewardedAd(RewardedAdUnitId); }

bool AppLovinManager::IsRewardedAdReady() const { return AdMediation::IsRewardedAdReady(RewardedAdUnitId); }
bool AppLovinManager::IsShowingAd() const { return AdMediation::IsShowingAd(); }

// The clamp keeps the shift within 0 to 6: 1 failure gives 2 seconds, 3 give 8, and 6 or more give
// 64.
float AppLovinManager::ReloadDelaySeconds(int failures) { return static_cast<float>(1 << std::clamp(failures, 0, 6)); }

// Makes one attempt and ends. If that load fails too, the load-failed handler starts the next
// wait, so the retry loop lives in the events and not here.
Engine::Task<> AppLovinManager::ReloadAfter(float seconds, bool rewarded) {
    auto wait = Engine::Delay(seconds, Engine::TimeKind::Unscaled);
    co_await wait;
    if (rewarded) LoadRewardedAd();
    else LoadInterstitial();
}

// ---- answers ----

void AppLovinManager::Keep(Pending& pending, const Engine::Object* owner) {
    // Kept apart from the reference, because a destroyed owner and no owner at all must be told
    // apart: the first silences the callback, the second does not.
    pending.owned = owner != nullptr;
    // The const is cast away only to store the reference; the owner is never changed through it,
    // just asked whether it is live.
    pending.owner = const_cast<Engine::Object*>(owner);
}

// Empties the slot before calling the callback, because the callback may request another ad at
// once; clearing afterwards would wipe that new request. It also makes a second answer harmless:
// it finds no callback and returns.
void AppLovinManager::Answer(AdCallback& callback, Pending& pending, bool value) {
    auto cb = std::move(callback);
    callback = nullptr;
    // Has to be read before the reset on the next line, which forgets the owner.
    const bool gone = pending.owned && !pending.owner.IsLive();
    pending = Pending{};
    if (!cb || gone) return;  // a caller that is gone hears nothing
    cb(value);
}

void AppLovinManager::AnswerInterstitial(bool value) {
    Answer(onCallbackInterstitialEvent, interstitialPending_, value);
}
void AppLovinManager::AnswerRewarded(bool value) { Answer(callBackAds, rewardedPending_, value); }

void AppLovinManager::PauseMusic() {
    if (soundManager) soundManager->PauseAudio();
}
void AppLovinManager::ResumeMusic() {
    if (soundManager) soundManager->ResumeBgm();
}

// ---- interstitial events ----

void AppLovinManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    Engine::Log("Interstitial loaded");
    // A success ends the run of failures, so the next failure waits 2 seconds again.
    interstitialRetryAttempt = 0;
    LogAdEvent("af_inters_api_load");
}

void AppLovinManager::OnInterstitialFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    // Raised before the delay is worked out, so the first failure counts as 1.
    ++interstitialRetryAttempt;
    Engine::Run(ReloadAfter(ReloadDelaySeconds(interstitialRetryAttempt), false), this);
    Engine::Log("Interstitial failed to load with error code: " + errorInfo.CodeName());
    // Often finds an empty slot, since ShowInterstitial refuses at once when nothing is ready.
    AnswerInterstitial(false);
}

void AppLovinManager::InterstitialFailedToDisplayEvent(const std::string&, const ErrorInfo& errorInfo, const AdInfo&) {
    Engine::Log("Interstitial failed to display with error code: " + errorInfo.CodeName());
    // Reloads without a delay and leaves the retry count alone, as that count follows load
    // failures only.
    LoadInterstitial();
    ResumeMusic();
    AnswerInterstitial(false);
}

void AppLovinManager::OnInterstitialAdDisplayed(const std::string&, const AdInfo&) {
    LogAdEvent("af_inters_show");
    // The pacing rule measures from here, so its spacing means what it says.
    try {
        // A failed save is logged here, so the exception does not travel back into the code that
        // raised the event.
        UserData::UserDatabaseController::SetLastInterstitialTime(0);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("The last-interstitial time cannot be kept: ") + e.what());
    }
}

void AppLovinManager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
    Engine::Log("Interstitial dismissed");
    // The next ad is requested before the callback runs, so the reload does not depend on what the
    // callback does.
    LoadInterstitial();
    AnswerInterstitial(true);
    ResumeMusic();
}

void AppLovinManager::OnInterstitialRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    Engine::Log("Interstitial revenue paid");
    LogImpression(adInfo);
}

// ---- rewarded events ----

void AppLovinManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    Engine::Log("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
    LogAdEvent("af_reward_api_load");
}

void AppLovinManager::OnRewardedAdFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    ++rewardedRetryAttempt;
    Engine::Run(ReloadAfter(ReloadDelaySeconds(rewardedRetryAttempt), true), this);
    Engine::Log("Rewarded ad failed to load with error code: " + errorInfo.CodeName());
    // A request made while nothing was ready is still in the slot and gets its false here. The
    // reloads go on without it, and later failures find the slot empty.
    AnswerRewarded(false);
}

void AppLovinManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo& errorInfo, const AdInfo&) {
    Engine::Log("Rewarded ad failed to display with error code: " + errorInfo.CodeName());
    LoadRewardedAd();
    ResumeMusic();
    AnswerRewarded(false);
}

void AppLovinManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    LogAdEvent("af_reward_show");
    Engine::Log("Rewarded ad displayed");
}

void AppLovinManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
    Engine::Log("Rewarded ad clicked");
}

void AppLovinManager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
    Engine::Log("Rewarded ad dismissed");
    // The hidden event does not say whether the reward was granted, so the callback is left to the
    // reward event.
    LoadRewardedAd();
    ResumeMusic();
}

void AppLovinManager::OnRewardedAdReceivedRewardEvent(const std::string&, const Reward&, const AdInfo&) {
    Engine::Log("Rewarded ad received reward");
    // The network's reward amount is not passed on: the callback hears only true, and what to give
    // is up to the requester.
    AnswerRewarded(true);
    ResumeMusic();
}

void AppLovinManager::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
    Engine::Log("Rewarded ad revenue paid");
    LogImpression(adInfo);
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::AppLovinManager)
