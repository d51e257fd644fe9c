#pragma once
// The ad service: starts the ad network, keeps one interstitial and one rewarded ad loaded, shows them on
// request and answers each request at most once through its callback: one pending request per format, a new
// request replacing the old, and every answer clearing it. Interstitials answer true when hidden; rewarded
// ads true when the reward is granted; both false on a load or display failure. A load failure reloads after
// 2^min(6, n) seconds of unscaled time (n failures in a row), so a paused level holds no reload back.
// Music pauses while an ad shows. Registered under its own type when it wakes and kept across scene loads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Platform::Ads {
struct AdInfo;
struct ErrorInfo;
struct Reward;
}  // namespace Platform::Ads
namespace VeloraModule::Sound {
class SoundManager;
}

namespace Panterra::Shop {

class AppLovinManager : public Engine::Component {
public:
    // Settings of the scene object. The key goes to the ad network only, never to a log.
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string InterstitialAdUnitId_iOS;  // for an iOS build; not read here
    std::string RewardedAdUnitId_iOS;
    std::string RewardedInterstitialAdUnitId;  // formats that are never started
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;
    Engine::Ref<VeloraModule::Sound::SoundManager> soundManager;  // resolved at start when not set
    ENGINE_FIELDS(AppLovinManager, MaxSdkKey, InterstitialAdUnitId, RewardedAdUnitId, InterstitialAdUnitId_iOS,
                  RewardedAdUnitId_iOS, RewardedInterstitialAdUnitId, BannerAdUnitId, MRecAdUnitId, soundManager)

    using AdCallback = std::function<void(bool)>;

    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    AdCallback onCallbackInterstitialEvent;  // the pending interstitial answer
    AdCallback callBackAds;                  // the pending rewarded answer

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // No ads for a player who removed them or holds the VIP plan: a given callback hears false and the
    // music is left alone. Not ready: false at once. A callback bound to `owner` is dropped, never called,
    // once the owner is destroyed.
    void ShowInterstitial(AdCallback callBack = nullptr, const Engine::Object* owner = nullptr);
    // Nothing ready: nothing shown and no answer now; the request waits for the next rewarded load failure
    // (false) or the next request. `pushEvent` (the placement) is not passed on.
    void ShowRewardedAd_Modify(AdCallback callBack, const std::string& pushEvent = {},
                               const Engine::Object* owner = nullptr);
    void LoadInterstitial();
    void LoadRewardedAd();

    // Questions of the reward wrappers.
    bool IsRewardedAdReady() const;
    bool IsShowingAd() const;

    // Seconds before the reload that follows the n-th load failure in a row.
    static float ReloadDelaySeconds(int failures);

    // The network's events.
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const Platform::Ads::AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const Platform::Ads::ErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const Platform::Ads::ErrorInfo& errorInfo,
                                          const Platform::Ads::AdInfo& adInfo);
    void OnInterstitialAdDisplayed(const std::string& adUnitId, const Platform::Ads::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const Platform::Ads::AdInfo& adInfo);
    void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const Platform::Ads::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Platform::Ads::AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const Platform::Ads::ErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const Platform::Ads::ErrorInfo& errorInfo,
                                          const Platform::Ads::AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Platform::Ads::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const Platform::Ads::AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const Platform::Ads::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Platform::Ads::Reward& reward,
                                         const Platform::Ads::AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const Platform::Ads::AdInfo& adInfo);

private:
    struct Pending {
        Engine::Ref<Engine::Object> owner;
        bool owned = false;
    };
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void AnswerInterstitial(bool value);
    void AnswerRewarded(bool value);
    static void Answer(AdCallback& callback, Pending& pending, bool value);
    static void Keep(Pending& pending, const Engine::Object* owner);
    void PauseMusic();
    void ResumeMusic();
    Engine::Task<> ReloadAfter(float seconds, bool rewarded);
    void Unsubscribe();

    Pending interstitialPending_, rewardedPending_;
    bool adsStarted_ = false;
    std::uint64_t sdkSubscription_ = 0;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Panterra::Shop
