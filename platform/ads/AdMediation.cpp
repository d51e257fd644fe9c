/*
 * Simulates an ad network in memory: loads and shows change a unit's state at once, and their
 * results arrive later as events on the main loop. A unit goes from Idle through Loading to Ready,
 * and a show takes it back to Idle, so another load is needed before the next show. The shared
 * State holds the units, listeners, test controls and the one flag that keeps two ads from showing
 * together. Load and Show serve both formats and pick the events and controls by format. A load
 * fails until InitializeSdk has been answered.
 */
#include "platform/ads/AdMediation.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "platform/backend/MainLoopAnswers.h"

namespace Platform::Ads {
namespace {
using Platform::Backend::AnswerOnMainLoop;
using Platform::Backend::ResponseControls;

enum class UnitState { Idle, Loading, Ready, Showing };

struct Unit {
    AdFormat format = AdFormat::Interstitial;
    UnitState state = UnitState::Idle;
    // Bumped whenever the unit's ad changes, so an answer meant for an older ad is dropped.
    int generation = 0;
    // Requests are counted even when they are refused or ignored, so these tell how often the game
    // asked, not how often it succeeded.
    int loads = 0;
    int shows = 0;
};

struct State {
    std::string sdkKey;
    bool initialized = false;
    Engine::Event<SdkConfiguration> onInitialized;
    FullscreenAdEvents interstitial, rewarded;
    AdUnitControls interstitialControls, rewardedControls;
    ResponseControls sdkControls;
    std::map<std::string, Unit> units;
    bool showing = false;
};
State& S() {
    static State s;
    return s;
}
// Replaces listeners, controls and units together; an answer to a load still under way then finds
// no unit and is dropped.
Engine::StaticReset reset{[] { S() = State{}; }};

FullscreenAdEvents& EventsOf(AdFormat f) { return f == AdFormat::Interstitial ? S().interstitial : S().rewarded; }
AdUnitControls& ControlsOf(AdFormat f) {
    return f == AdFormat::Interstitial ? S().interstitialControls : S().rewardedControls;
}

AdInfo InfoFor(const std::string& unit, AdFormat f, const AdUnitControls& c) {
    AdInfo info;
    info.AdUnitIdentifier = unit;
    info.AdFormat = f == AdFormat::Interstitial ? "INTER" : "REWARDED";
    info.NetworkName = c.networkName;
    info.Revenue = c.revenue;
    return info;
}

// Creates the unit on first use and sets its format to that of the latest load or show.
Unit& UnitOf(const std::string& id, AdFormat f) {
    auto& u = S().units[id];
    u.format = f;
    return u;
}

void Load(const std::string& id, AdFormat f) {
    auto& u = UnitOf(id, f);
    ++u.loads;
    // A load for a unit that is loading or ready changes nothing and raises no event of its own.
    if (u.state != UnitState::Idle) return;
    // A copy, so changes to the controls after this call affect later loads and not this one.
    const AdUnitControls c = ControlsOf(f);
    std::optional<ErrorInfo> error;
    // The first matching cause wins: with the SDK not initialised and the network offline, the
    // error is SdkNotInitialized.
    if (!S().initialized) error = ErrorInfo{ErrorCode::SdkNotInitialized, "the SDK is not initialised"};
    else if (c.response.offline) error = ErrorInfo{ErrorCode::NoNetwork, "no network connection"};
    else if (c.response.failing) error = ErrorInfo{ErrorCode::Unspecified, c.response.failError};
    else if (!c.fill) error = ErrorInfo{ErrorCode::NoFill, "no fill"};
    u.state = UnitState::Loading;
    int gen = ++u.generation;
    AdInfo info = InfoFor(id, f, c);
    ResponseControls timing = c.response;
    // The error is already chosen above, so the failure switches are cleared and the controls
    // decide just when the answer comes.
    timing.offline = timing.failing = false;
    AnswerOnMainLoop(timing, [id, f, gen, error, info](const std::string*) {
        auto it = S().units.find(id);
        if (it == S().units.end() || it->second.generation != gen) return;
        if (error) {
            // The state changes before the event goes out, so a listener can ask for the next load
            // from inside its handler.
            it->second.state = UnitState::Idle;
            EventsOf(f).OnAdLoadFailedEvent.Invoke(id, *error);
        } else {
            it->second.state = UnitState::Ready;
            EventsOf(f).OnAdLoadedEvent.Invoke(id, info);
        }
    });
}

// Searches instead of indexing, so a question about an unknown id doesn't create a unit. An ad
// loaded as one format isn't ready as the other.
bool Ready(const std::string& id, AdFormat f) {
    auto it = S().units.find(id);
    return it != S().units.end() && it->second.format == f && it->second.state == UnitState::Ready;
}

// Reports through the main loop, so the listener isn't called from within Show. The message is
// kept as a bare pointer and must outlive the call, as the string literals passed here do.
void DisplayFailed(const std::string& id, AdFormat f, ErrorCode code, const char* message, AdInfo info) {
    AnswerOnMainLoop(ResponseControls{}, [id, f, code, message, info](const std::string*) {
        EventsOf(f).OnAdDisplayFailedEvent.Invoke(id, ErrorInfo{code, message}, info);
    });
}

void Show(const std::string& id, AdFormat f) {
    auto& u = UnitOf(id, f);
    ++u.shows;
    const AdUnitControls c = ControlsOf(f);
    AdInfo info = InfoFor(id, f, c);
    if (u.state != UnitState::Ready) {
        DisplayFailed(id, f, ErrorCode::FullscreenAdNotReady, "no ad is ready", info);
        return;
    }
    // Returns before the ad is used up, so a unit refused because of another ad stays Ready and
    // can be shown later.
    if (S().showing) {
        DisplayFailed(id, f, ErrorCode::FullscreenAdAlreadyShowing, "another ad is showing", info);
        return;
    }
    u.state = UnitState::Idle;  // a shown ad is used up
    ++u.generation;
    // A display failure still costs the ad, and since the showing flag isn't set yet it doesn't
    // block other units.
    if (c.outcome == WatchOutcome::DisplayFailure) {
        DisplayFailed(id, f, ErrorCode::AdDisplayFailed, "the ad could not be displayed", info);
        return;
    }
    S().showing = true;
    const bool click = c.click;
    AnswerOnMainLoop(ResponseControls{}, [id, f, info, click](const std::string*) {
        auto& e = EventsOf(f);
        e.OnAdDisplayedEvent.Invoke(id, info);
        e.OnAdRevenuePaidEvent.Invoke(id, info);
        if (click) e.OnAdClickedEvent.Invoke(id, info);
    });
    ResponseControls end;
    // The second answer comes after showSeconds and closes the ad; until then a show of another
    // ready unit is refused.
    end.DelaySeconds(c.showSeconds);
    // An interstitial pays no reward, whatever outcome its controls name.
    const bool reward = c.outcome == WatchOutcome::RewardThenHide && f == AdFormat::Rewarded;
    AnswerOnMainLoop(end, [id, f, info, reward](const std::string*) {
        // Cleared before the events, so a handler of the hidden event can show another ready ad at
        // once. The reward comes before the hidden event, so a listener knows on closing whether
        // it was earned.
        S().showing = false;
        auto& e = EventsOf(f);
        if (reward) e.OnAdReceivedRewardEvent.Invoke(id, Reward{"reward", 1}, info);
        e.OnAdHiddenEvent.Invoke(id, info);
    });
}
}  // namespace

void AdMediation::SetSdkKey(const std::string& key) { S().sdkKey = key; }
bool AdMediation::HasSdkKey() { return !S().sdkKey.empty(); }

void AdMediation::InitializeSdk() {
    // The local stand-in needs no key: a note for the log file, not a warning for the terminal.
    if (S().sdkKey.empty()) Engine::Log("ads: no SDK key is set; the local ad network serves anyway");
    AnswerOnMainLoop(S().sdkControls, [](const std::string*) {
        // Set before the event, so a listener that loads an ad right away isn't refused. Each call
        // to InitializeSdk requests its own answer.
        S().initialized = true;
        S().onInitialized.Invoke(SdkConfiguration{true});
    });
}

bool AdMediation::IsInitialized() { return S().initialized; }
Engine::Event<SdkConfiguration>& AdMediation::OnSdkInitializedEvent() { return S().onInitialized; }

void AdMediation::LoadInterstitial(const std::string& id) { Load(id, AdFormat::Interstitial); }
bool AdMediation::IsInterstitialReady(const std::string& id) { return Ready(id, AdFormat::Interstitial); }
void AdMediation::ShowInterstitial(const std::string& id) { Show(id, AdFormat::Interstitial); }
void AdMediation::LoadRewardedAd(const std::string& id) { Load(id, AdFormat::Rewarded); }
bool AdMediation::IsRewardedAdReady(const std::string& id) { return Ready(id, AdFormat::Rewarded); }
void AdMediation::ShowRewardedAd(const std::string& id) { Show(id, AdFormat::Rewarded); }

FullscreenAdEvents& AdMediation::Interstitial() { return S().interstitial; }
FullscreenAdEvents& AdMediation::Rewarded() { return S().rewarded; }
bool AdMediation::IsShowingAd() { return S().showing; }

// Returns the live controls, not a copy: a change takes effect from the next load or show of that
// format.
AdUnitControls& AdMediation::Controls(AdFormat format) { return ControlsOf(format); }
ResponseControls& AdMediation::SdkControls() { return S().sdkControls; }

int AdMediation::LoadRequests(const std::string& id) {
    auto it = S().units.find(id);
    return it == S().units.end() ? 0 : it->second.loads;
}
int AdMediation::Shows(const std::string& id) {
    auto it = S().units.find(id);
    return it == S().units.end() ? 0 : it->second.shows;
}

}  // namespace Platform::Ads
