#pragma once
// Ad mediation stand-in: an SDK key, an initialisation with an "initialised" event, and per ad unit a load,
// an is-ready question and a show (no placement, no custom data). Interstitial and rewarded units raise the
// events of their format with the ad's information or an error. A shown ad covers the game for a set time
// (unscaled), then ends with its outcome. Everything is raised on the main loop, the frame after the call at
// the earliest; nothing is raised inside a call.
#include <string>

#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "platform/backend/ResponseControls.h"

namespace Platform::Ads {

ENGINE_ENUM(ErrorCode, int, (Unspecified, -1), (NoFill, 204), (NetworkError, -1000), (NoNetwork, -1009),
            (FullscreenAdAlreadyShowing, -23), (FullscreenAdNotReady, -24), (AdDisplayFailed, -4205),
            (SdkNotInitialized, -5000))

enum class AdFormat { Interstitial, Rewarded };

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;  // "INTER" or "REWARDED"
    std::string NetworkName;
    std::string Placement;  // always empty: ads are shown without one
    double Revenue = 0;     // USD, given with "revenue paid"
};

struct ErrorInfo {
    ErrorCode Code = ErrorCode::Unspecified;
    std::string Message;
    std::string CodeName() const { return Engine::EnumName(Code); }
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

struct SdkConfiguration {
    bool IsSuccessfullyInitialized = false;
};

// How a shown ad ends.
enum class WatchOutcome { RewardThenHide, HideOnly, DisplayFailure };

// Test controls of one format; each request takes them as they are when it is made.
struct AdUnitControls {
    bool fill = true;  // false: loads fail with NoFill
    WatchOutcome outcome = WatchOutcome::RewardThenHide;
    float showSeconds = 5;  // how long a shown ad covers the game
    bool click = false;     // the player taps the ad while it shows
    double revenue = 0.002;
    std::string networkName = "LocalAds";
    // Loads only: delay, never answer, offline (NoNetwork), fail (Unspecified with the text).
    Platform::Backend::ResponseControls response;
};

// The events of one format. Handlers get the ad unit id first.
struct FullscreenAdEvents {
    Engine::Event<std::string, AdInfo> OnAdLoadedEvent;
    Engine::Event<std::string, ErrorInfo> OnAdLoadFailedEvent;
    Engine::Event<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    Engine::Event<std::string, AdInfo> OnAdDisplayedEvent;
    Engine::Event<std::string, AdInfo> OnAdHiddenEvent;
    Engine::Event<std::string, AdInfo> OnAdClickedEvent;
    Engine::Event<std::string, AdInfo> OnAdRevenuePaidEvent;
    Engine::Event<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;  // rewarded units only
};

class AdMediation {
public:
    // The key is kept for the session and never written to a log or file.
    static void SetSdkKey(const std::string& key);
    static bool HasSdkKey();
    // Raises OnSdkInitializedEvent once it is done (again for each call).
    static void InitializeSdk();
    static bool IsInitialized();
    static Engine::Event<SdkConfiguration>& OnSdkInitializedEvent();

    // A load while the unit is loading, loaded or showing is ignored. Before the SDK is initialised a load
    // fails with SdkNotInitialized.
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    // Not ready, or another ad already showing: a display failure. A shown ad is used up.
    static void ShowInterstitial(const std::string& adUnitId);
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);

    static FullscreenAdEvents& Interstitial();
    static FullscreenAdEvents& Rewarded();

    // An ad covers the game (from its show until its hide or display failure).
    static bool IsShowingAd();

    // Test controls and counters.
    static AdUnitControls& Controls(AdFormat format);
    static Platform::Backend::ResponseControls& SdkControls();  // the initialisation: delay, never answer
    static int LoadRequests(const std::string& adUnitId);       // loads asked for, ignored ones included
    static int Shows(const std::string& adUnitId);
};

}  // namespace Platform::Ads
