/*
 * Fills one popup in five layouts, each with its own Initialized overload: normal level, extra
 * shift, bonus level ready, bonus level waiting and job search. An overload stores the caller's
 * values, writes the texts, switches the parts on or off, then corrects single parts such as
 * picture and goal boards and binds the buttons; the corrections must follow the switching.
 * Buttons look up the stored actions when tapped, not when bound. The countdown can turn the
 * waiting layout into a playable one, a watched ad can give a booster, and the upgrade check
 * answers later from worker tasks.
 */
#include "map/PopupStartLevel.h"

#include <cstdint>

#include "data/BridgeDataHandle.h"
#include "data/MenuController.h"
#include "data/remote/FirebaseEvents.h"
#include "data/social/FacebookManager.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Addressables.h"
#include "engine/base/Clock.h"
#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Find.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/PlayLog.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/task/WhenAll.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "foundation/utility/Util.h"
#include "foundation/utility/UtilExtend.h"
#include "level/BoosterPopupController.h"
#include "level/UpgradeAdvice.h"
#include "map/BonusLevelHandle.h"
#include "map/GoalBoard.h"
#include "map/LevelButtonContainer.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/AvatarSaga.h"
#include "retention/LeaderboardController.h"

using Panterra::UserData::UserDatabaseController;
namespace GD = Panterra::GameData;

namespace {

// For a Ref to a GameObject this plain overload wins over the template below. An empty reference
// is skipped, so callers need no check of their own.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
// Switches the component's whole game object, not the component alone.
template <class C>
void SetActive(const Engine::Ref<C>& component, bool on) {
    if (component) component->gameObject().SetActive(on);
}

// Handed as a callback to the notices and to the diamond shop; does nothing when no popup
// controller is running.
void ReleaseStack() {
    if (auto* popups = FindService<PopupController>()) popups->ReleaseStack();
}

// Day of the month, the form in which StoreHintDone stores it under keyTime and Awake compares it.
int Today() { return Engine::Clock::Now().Day(); }

// An empty key means no mission in that tier. SetGoalBoards then hides the board of tier 1 or tier
// 3, while the main board stays as the layout set it.
std::optional<GD::EMission> MissionOf(const PopupStartLevel::Mission& m) {
    if (m.key.empty()) return std::nullopt;
    return Engine::EnumParse<GD::EMission>(m.key);
}

}  // namespace

// Which parts a layout shows (true) or hides (false); nullopt leaves a part to its own rule.
struct PopupStartLevel::Parts {
    bool start, findAJob, rewardArea, content, goalsAndBoosters, mainGoal, bonusGoal, countdown;
    // These two can only hide. False leaves the watch-ad parts to InitWatchAdStart and the upgrade
    // button to the result of the full-level check.
    bool hideWatchAd, hideUpgradeAfterCheck;
};

PopupStartLevel::BaseButton* PopupStartLevel::ButtonStart() const { return buttonStart.Get(); }
PopupStartLevel::BaseButton* PopupStartLevel::ButtonUpgrade() const { return buttonUpgrade.Get(); }
BoosterPopupController* PopupStartLevel::BoosterContent() const { return boosterPopupController.Get(); }

// Binds the two buttons that act the same in every layout; the others are bound by the Initialized
// overloads and by OnMinuteRemain, since what they do depends on the layout.
void PopupStartLevel::Awake() {
    // A day other than the stored one lets the hint show again (a plain "smaller" would keep it off for a
    // month after the 31st).
    if (Engine::PlayerPrefs::GetInt(keyTime) != Today()) Engine::PlayerPrefs::SetInt(keyCount, 0);
    Engine::Ref<PopupStartLevel> self(this);
    auto closeHint = [self] {
        if (self) self->CloseHint();
    };
    if (closeBoosterAnim) closeBoosterAnim->taskRelease = closeHint;
    if (buttonWatchAdStart)
        buttonWatchAdStart->taskRelease = [self] {
            // Tested at the tap, so a popup that is already hiding asks for no ad.
            if (self && !self->isHiding) self->RequestAd();
        };
}

void PopupStartLevel::Start() { GetLeaderboardStatus(); }

void PopupStartLevel::OnDisable() { DisableGoalBoardTooltip(); }

void PopupStartLevel::Show(IPopupOfController* iPopup, PopupController* popupController, Action callback) {
    // Indexed by the number of the Layout value, so the enum and this list must change together.
    static constexpr const char* kLayouts[] = {"none",        "normal",        "extra-shift",
                                               "bonus-ready", "bonus-waiting", "find-a-job"};
    Engine::Ref<PopupStartLevel> self(this);
    // The layout is read inside the callback, so the log names the one in place at that moment.
    // The caller's callback runs first and may destroy the popup, hence the test of self after it.
    PopupBase::Show(iPopup, popupController, [self, callback = std::move(callback)] {
        if (callback) callback();
        if (self) Engine::PlayLog::Write("start-level-shown", {{"layout", kLayouts[static_cast<int>(self->layout)]}});
    });
}

// Has to run before Initialized, because SetTexts reads both lists while a layout is built. They
// stay stored until the next call; the two bonus layouts do not use them.
void PopupStartLevel::SetMultiLanguageParam(Params titleParam, Params goalParam) {
    titleMultilangueParams = std::move(titleParam);
    goalMultilanguageParams = std::move(goalParam);
}

// ---- the layouts ---------------------------------------------------------------------------------------

void PopupStartLevel::ApplyParts(const Parts& p) {
    // Every switch here is written with its value, on or off, so a popup initialised again with
    // another layout does not keep parts of the former one.
    SetActive(buttonStart, p.start);
    SetActive(buttonExit, true);
    SetActive(buttonFindAJob, p.findAJob);
    SetActive(findAJob, p.findAJob);
    SetActive(rewardLevel, p.rewardArea);
    SetActive(popupContent, p.content);
    SetActive(goals, p.goalsAndBoosters);
    SetActive(boosterContent, p.goalsAndBoosters);
    SetActive(mainMissionTag, p.mainGoal);
    SetActive(bonusLevelTag, p.bonusGoal);
    // Both tiers start visible; SetGoalBoards afterwards hides a tier that has no mission, so it
    // must run after this method.
    SetActive(missionTier1Tag, true);
    SetActive(missionTier3Tag, true);
    SetActive(bonusWait, p.countdown);
    SetActive(buttonSpeedUpBonusWait, p.countdown);
    // Stays off until ShowRecommendUpgradeTooltip decides. The waiting and job layouts do not run
    // it while they are set up.
    SetActive(upgradeTooltip, false);
    if (p.hideWatchAd) {
        SetActive(buttonWatchAdStart, false);
        SetActive(_giveBoosterShadow, false);
        SetActive(closeBoosterAnim, false);
        SetActive(animGiveBooster, false);
    }
    // The check runs first; its result, which comes later, decides even where the layout hides the button.
    ShowHideUpgradeButton();
    if (p.hideUpgradeAfterCheck) SetActive(buttonUpgrade, false);
}

// Shows one of the three pictures and hides the other two; null hides all three. The sprite comes
// from the road's entry for currentRestaurantSelected, so that field must be set before. Without a
// road or a matching entry the picture is still shown, with the sprite it already has.
void PopupStartLevel::ShowPicture(Engine::Image* picture) {
    for (Engine::Image* image : {imageExtraShift.Get(), imageBonusLevel.Get(), imageBonusLevelWait.Get()})
        if (image) image->gameObject().SetActive(image == picture);
    if (!picture) return;
    const auto* road = Engine::FindObjectOfType<LevelButtonContainer>();
    const RestaurantShiftBonusImage* entry = nullptr;
    if (road)
        for (const auto& e : road->shiftBonusImages)
            if (e.restaurant == currentRestaurantSelected) {
                // The first match wins; a later entry for the same restaurant is not looked at.
                entry = &e;
                break;
            }
    if (!entry) {
        Engine::LogWarning("start-level popup: no extra-shift or bonus picture for " +
                           std::string(Engine::EnumName(currentRestaurantSelected)) + "; the picture stays");
        return;
    }
    // The ready and the waiting bonus picture share bonusSprite; only the extra shift takes
    // shiftSprite.
    picture->sprite = picture == imageExtraShift.Get() ? entry->shiftSprite : entry->bonusSprite;
}

// An empty key leaves its label with the text it has. withParams false passes an empty list, so
// parameters left from an earlier level do not reach a bonus text.
void PopupStartLevel::SetTexts(bool withGoal, const std::string& goalKey, bool withParams) {
    if (title && !keyTitleText.empty())
        title->SetLanguageId(keyTitleText, withParams ? titleMultilangueParams : Params{});
    if (withGoal && goalText && !goalKey.empty())
        goalText->SetLanguageId(goalKey, withParams ? goalMultilanguageParams : Params{});
}

void PopupStartLevel::SetGoalBoards() {
    auto* bridge = FindService<BridgeDataHandle>();
    const auto tier1 = MissionOf(missionTier1);
    // A Customer mission in tier 1 gets no board, just like a missing mission.
    if (!tier1 || *tier1 == GD::EMission::Customer) {
        SetActive(missionTier1Tag, false);
    } else if (missionTier1Tag) {
        missionTier1Tag->Initialized(*tier1, bridge);
    }
    if (mainMissionTag) {
        // Only the main goal also hands over its mission's value; the boards of the other tiers
        // are filled without one.
        if (const auto tier2 = MissionOf(missionTier2)) mainMissionTag->Initialized(*tier2, bridge, missionTier2.value);
    }
    const auto tier3 = MissionOf(missionTier3);
    // Unlike tier 1, this tier shows its board for whichever mission is set, and it is switched
    // both ways.
    SetActive(missionTier3Tag, tier3.has_value());
    if (tier3 && missionTier3Tag) missionTier3Tag->Initialized(*tier3, bridge);
}

// A bonus level has fixed goals: Leave, Burn and Trash. The missions stored by an earlier layout
// are not read. Nothing is switched on here, so the boards must already be visible through
// ApplyParts.
void PopupStartLevel::SetBonusGoalBoards() {
    auto* bridge = FindService<BridgeDataHandle>();
    if (bonusLevelTag) bonusLevelTag->Initialized(GD::EMission::Leave, bridge);
    if (missionTier3Tag) missionTier3Tag->Initialized(GD::EMission::Burn, bridge);
    if (missionTier1Tag) missionTier1Tag->Initialized(GD::EMission::Trash, bridge);
}

// Shows at most one of the six ticket markers, chosen by the pair t and s. With t 5, s 3 gives
// ticketOnHard, s 4 gives ticketOnHard2 and any other s ticketOnHard3; t 4 with s 5 matches no
// case and shows none. All six are switched off first, so the former level's marker does not stay
// beside the new one.
void PopupStartLevel::SetRewardAndTicket() {
    for (auto* marker :
         {&ticketOnEasy, &ticketOnNormal, &ticketOnNormal2, &ticketOnHard, &ticketOnHard2, &ticketOnHard3})
        SetActive(*marker, false);
    const int s = static_cast<int>(stateLevel);
    const int t = stateLevelContainTicket;
    Engine::Ref<Engine::GameObject>* marker = nullptr;
    if (t == 3 && s == 3) marker = &ticketOnEasy;
    else if (t == 4 && s == 3) marker = &ticketOnNormal;
    else if (t == 4 && s == 4) marker = &ticketOnNormal2;
    else if (t == 5 && s == 3) marker = &ticketOnHard;
    else if (t == 5 && s == 4) marker = &ticketOnHard2;
    else if (t == 5) marker = &ticketOnHard3;
    if (marker) SetActive(*marker, true);
    // The reward group follows s alone: 3 easy, 4 normal, 5 hard. For another value the groups are
    // left as they are.
    if (s >= 3 && s <= 5) {
        SetActive(groupRewardEasy, s == 3);
        SetActive(groupRewardNormal, s == 4);
        SetActive(groupRewardHard, s == 5);
    }
}

// The normal level. It is the only layout with a reward area, the only one that releases assets
// after start, and the only one that binds the leaderboard's connect action.
void PopupStartLevel::Initialized(int level_, const std::string& keyTitle, const std::string& goal,
                                  ERestaurant restaurant, EStateLevel state, int containTicket, const Mission& tier1,
                                  const Mission& tier2, const Mission& tier3, Action upgrade, Action start,
                                  Action exit) {
    BeginLayout(Layout::Normal, level_, false, restaurant, keyTitle, std::move(upgrade), std::move(start),
                std::move(exit));
    keyGoal = goal;
    stateLevel = state;
    stateLevelContainTicket = containTicket;
    missionTier1 = tier1;
    missionTier2 = tier2;
    missionTier3 = tier3;
    SetTexts(true, keyGoal, true);
    ApplyParts({.start = true,
                .findAJob = false,
                .rewardArea = true,
                .content = true,
                .goalsAndBoosters = true,
                .mainGoal = true,
                .bonusGoal = false,
                .countdown = false,
                .hideWatchAd = false,
                .hideUpgradeAfterCheck = false});
    ShowPicture(nullptr);
    // Comes after ApplyParts, which switches the reward area as a whole; this picks the marker and
    // the group inside the choice.
    SetRewardAndTicket();
    SetGoalBoards();
    // In order: release assets after start, cancel the chosen boosters on exit, bind the
    // leaderboard's connect action.
    BindPlay(true, true, true);
}

// The extra shift: goals and boosters as in the normal level, but with its own picture and without
// the reward area. stateLevel and the ticket value are not touched, and SetRewardAndTicket is not
// run.
void PopupStartLevel::Initialized(int level_, const std::string& keyTitle, const std::string& goal,
                                  ERestaurant restaurant, const Mission& tier1, const Mission& tier2,
                                  const Mission& tier3, Action upgrade, Action start, Action exit) {
    BeginLayout(Layout::ExtraShift, level_, false, restaurant, keyTitle, std::move(upgrade), std::move(start),
                std::move(exit));
    keyGoal = goal;
    missionTier1 = tier1;
    missionTier2 = tier2;
    missionTier3 = tier3;
    SetTexts(true, keyGoal, true);
    ApplyParts({.start = true,
                .findAJob = false,
                .rewardArea = false,
                .content = true,
                .goalsAndBoosters = true,
                .mainGoal = true,
                .bonusGoal = false,
                .countdown = false,
                .hideWatchAd = false,
                .hideUpgradeAfterCheck = false});
    ShowPicture(imageExtraShift.Get());
    SetGoalBoards();
    BindPlay(false, true, false);
}

// The bonus level that can be played now. The text under limit takes the place of the goal, and
// neither text gets parameters.
void PopupStartLevel::Initialized(const std::string& keyTitle, const std::string& limit, ERestaurant restaurant,
                                  Action upgrade, Action start, Action exit) {
    // A bonus level has no number of its own here: the restaurant's enum number is stored as
    // level, and the true next to it tells the leaderboard which kind it is.
    BeginLayout(Layout::BonusReady, static_cast<int>(restaurant), true, restaurant, keyTitle, std::move(upgrade),
                std::move(start), std::move(exit));
    keyLimit = limit;
    SetTexts(true, keyLimit, false);
    ApplyParts({.start = true,
                .findAJob = false,
                .rewardArea = false,
                .content = true,
                .goalsAndBoosters = true,
                .mainGoal = false,
                .bonusGoal = true,
                .countdown = false,
                .hideWatchAd = false,
                .hideUpgradeAfterCheck = false});
    ShowPicture(imageBonusLevel.Get());
    SetBonusGoalBoards();
    BindPlay(false, false, false);
}

// The bonus level that still has to wait: the countdown and its speed-up button instead of start,
// goals and boosters. The start and upgrade actions are already stored, because OnMinuteRemain
// binds them when the time is up. A null handle is logged and leaves the popup without a
// countdown.
void PopupStartLevel::Initialized(const std::string& keyTitle, ERestaurant restaurant, BonusLevelHandle* handle,
                                  Action upgrade, Action start, Action exit) {
    BeginLayout(Layout::BonusWaiting, static_cast<int>(restaurant), true, restaurant, keyTitle, std::move(upgrade),
                std::move(start), std::move(exit));
    bonusLevelHandle = handle;
    // Only the title is written; the goal label keeps its text, as this layout has no goal key.
    SetTexts(false, {}, false);
    ApplyParts({.start = false,
                .findAJob = false,
                .rewardArea = false,
                .content = true,
                .goalsAndBoosters = false,
                .mainGoal = false,
                .bonusGoal = true,
                .countdown = true,
                .hideWatchAd = true,
                .hideUpgradeAfterCheck = true});
    ShowPicture(imageBonusLevelWait.Get());
    // The second flag makes exit end the countdown subscription, so a popup closed by the player
    // is no longer changed by it.
    BindExit(false, true);
    // Dropped before a new subscription is made, and also when handle is null, so an earlier
    // handle no longer drives this popup.
    bonusWait_.Dispose();
    if (handle) {
        Engine::Ref<PopupStartLevel> self(this);
        bonusWait_ = handle->minuteRemain
                         .Subscribe([self](double m) {
                             if (self) self->OnMinuteRemain(m);
                         })
                         .AddTo(this);
    } else {
        Engine::LogError("start-level popup: the waiting bonus level has no bonus button to follow");
    }
    GetLeaderboardStatus();
}

// The job search, shown when there is no level to start. It does not go through BeginLayout: the
// restaurant and the upgrade and start actions are not passed here, and those fields keep what
// they held.
void PopupStartLevel::Initialized(int level_, const std::string& keyTitle, const std::string& goal, Action find,
                                  Action exit) {
    layout = Layout::FindAJob;
    actionFind = std::move(find);
    actionExit = std::move(exit);
    level = level_;
    isBonusLevel = false;
    keyTitleText = keyTitle;
    keyGoal = goal;
    SetTexts(true, keyGoal, true);
    ApplyParts({.start = false,
                .findAJob = true,
                .rewardArea = false,
                .content = false,
                .goalsAndBoosters = false,
                .mainGoal = true,
                .bonusGoal = false,
                .countdown = false,
                .hideWatchAd = true,
                .hideUpgradeAfterCheck = true});
    ShowPicture(nullptr);
    BindExit(false, false);
    BindTap(buttonFindAJob, [self = Engine::Ref<PopupStartLevel>(this)] {
        if (!self) return;
        // Copied to a local first, so that the call after Hide no longer depends on the popup.
        const Action find = self->actionFind;
        self->Hide({});
        if (find) find();
    });
    GetLeaderboardStatus();
}

// ---- buttons -------------------------------------------------------------------------------------------

void PopupStartLevel::BeginLayout(Layout shown, int level_, bool bonus, ERestaurant restaurant,
                                  const std::string& keyTitle, Action upgrade, Action start, Action exit) {
    // Runs first in the layouts that have a restaurant. Later steps read these fields: the picture
    // and the upgrade check need currentRestaurantSelected, the leaderboard needs level and
    // isBonusLevel, and the buttons fetch the actions at the tap.
    layout = shown;
    actionUpgrade = std::move(upgrade);
    actionStart = std::move(start);
    actionExit = std::move(exit);
    level = level_;
    isBonusLevel = bonus;
    currentRestaurantSelected = restaurant;
    keyTitleText = keyTitle;
}

// Binds the buttons of a playable layout, then fills what depends on the player's data. It must
// follow ApplyParts, which switches off the upgrade tooltip that GetItemData may show.
void PopupStartLevel::BindPlay(bool releaseAssets, bool cancelBoosters, bool facebook) {
    BindStart(releaseAssets);
    BindUpgrade();
    BindExit(cancelBoosters, false);
    if (facebook) BindFacebook();
    // Passed as a copy, which InitWatchAdStart can move back into actionStart.
    InitWatchAdStart(actionStart);
    GetItemData();
    GetLeaderboardStatus();
}

// On a tap the booster picker is told first, then the start action runs, and the assets are
// released last, if the layout asks for it.
void PopupStartLevel::BindStart(bool releaseAssets) {
    Engine::Ref<PopupStartLevel> self(this);
    BindTap(buttonStart, [self, releaseAssets] {
        // A layout that hides the button keeps the binding; a hidden button starts nothing.
        if (!self || !self->buttonStart->gameObject().activeInHierarchy()) return;
        if (self->boosterPopupController) self->boosterPopupController->SetBoosterUsingValue();
        // A local copy, because the action may initialise or destroy this popup and so replace the
        // stored function while it runs. Nothing below uses self for the same reason.
        const Action start = self->actionStart;
        if (start) start();
        // Reached even when no start action was stored; the captured flag is true for the normal
        // layout alone.
        if (!releaseAssets) return;
        AddressableManager::ReleaseAll();
        Engine::Addressables::UnloadUnusedAssets();
    });
}

// Unlike exit, this does not hide the popup; what follows is up to the caller's action.
void PopupStartLevel::BindUpgrade() {
    BindTap(buttonUpgrade, [self = Engine::Ref<PopupStartLevel>(this)] {
        if (self && self->actionUpgrade) self->actionUpgrade();
    });
}

// Order at the tap: end the countdown, hide, switch off the reward objects, cancel the boosters,
// and last the caller's action, from a copy.
void PopupStartLevel::BindExit(bool cancelBoosters, bool stopCountdown) {
    Engine::Ref<PopupStartLevel> self(this);
    // The qualified name is needed: the two-flag BindExit of this class hides the one inherited
    // from PopupBase.
    PopupBase::BindExit(buttonExit, [self, cancelBoosters, stopCountdown] {
        if (!self) return;
        if (stopCountdown) self->bonusWait_.Dispose();
        self->Hide({});
        self->TurnOffRewardObject();
        if (cancelBoosters && self->boosterPopupController) self->boosterPopupController->CancelUseBooster();
        const Action exit = self->actionExit;
        if (exit) exit();
    });
}

// Decides what connecting from the leaderboard does. A stored first_login_with_facebook other than
// 0 links the data directly; 0 opens the popup with the link reward. Both ways end in the same
// finished callback.
void PopupStartLevel::BindFacebook() {
    if (!leaderboard) return;
    Engine::Ref<PopupStartLevel> self(this);
    leaderboard->onConnect = [self] {
        auto finished = [self](ResolveDataResult) {
            // The road's avatar is refreshed even if this popup is gone by now; only the steps
            // after the test of self need it. The result itself is not looked at, so each outcome
            // closes the popup in the same way.
            if (auto* road = Engine::FindObjectOfType<LevelButtonContainer>(); road && road->avatar)
                road->avatar->UpdateAvatar();
            if (!self) return;
            self->Hide({});
            if (self->boosterPopupController) self->boosterPopupController->CancelUseBooster();
            const Action exit = self->actionExit;
            if (exit) exit();
        };
        if (Engine::PlayerPrefs::GetInt("first_login_with_facebook") != 0) {
            if (auto* facebook = FindService<FacebookManager>()) facebook->LinkDataByFacebook(finished, true);
            else Engine::LogError("start-level popup: no Facebook service to link with");
        } else if (auto* popups = FindService<PopupController>()) {
            popups->ShowRewardLinkFacebook(finished, true, false, {});
        }
    };
}

// Reads the stored fields, so a layout must set them before calling this. For a bonus level the
// number passed is the restaurant's.
void PopupStartLevel::GetLeaderboardStatus() {
    if (leaderboard) leaderboard->SetPopupInformation(level, isBonusLevel);
}

// Run on exit, so no ticket marker or reward group stays on for the next layout;
// SetRewardAndTicket is what turns them on again.
void PopupStartLevel::TurnOffRewardObject() {
    for (auto* part : {&ticketOnEasy, &ticketOnNormal, &ticketOnNormal2, &ticketOnHard, &ticketOnHard2, &ticketOnHard3,
                       &groupRewardEasy, &groupRewardNormal, &groupRewardHard})
        SetActive(*part, false);
}

void PopupStartLevel::DisableGoalBoardTooltip() {
    for (auto& board : goalBoards)
        if (board) board->DisableTooltip();
}

// ---- the bonus countdown -------------------------------------------------------------------------------

int PopupStartLevel::SpeedUpPrice(double m) { return static_cast<int>(m * static_cast<double>(kSpeedUpPerMinute)); }

// Receives the minutes from the handle's subscription. Above 0 it refreshes the clock and the
// price; at 0 or below it rebuilds the waiting layout as the ready one from the actions stored
// when the wait began.
void PopupStartLevel::OnMinuteRemain(double m) {
    Engine::Ref<PopupStartLevel> self(this);
    if (m > 0) {
        if (timeBonusWait) timeBonusWait->SetText(VeloraModule::Utility::UtilExtend::MinuteToDateTime(m));
        // The price is cut to a whole number, not rounded: 10.5 minutes at a rate of 3 would be
        // 31.5 and cost 31.
        const int g = SpeedUpPrice(m);
        speedUpPrice = g;
        if (speedUpText) speedUpText->SetLanguageId("start_level_speed_up", {g});
        // Bound again for each new value, so a tap charges the price shown last and not an older
        // one.
        BindTap(buttonSpeedUpBonusWait, [self, g] {
            if (self) self->SpeedUp(g);
        });
        return;
    }
    SetActive(bonusWait, false);
    SetActive(buttonSpeedUpBonusWait, false);
    SetActive(imageBonusLevelWait, false);
    SetActive(buttonUpgrade, true);
    SetActive(buttonStart, true);
    SetActive(goals, true);
    SetActive(boosterContent, true);
    // Also sets the sprite, which the waiting layout only did for its own picture.
    ShowPicture(imageBonusLevel.Get());
    // The waiting layout skipped the upgrade advice, so it is read now that the upgrade button can
    // be used.
    GetItemData();
    SetBonusGoalBoards();
    // An empty action replaces the one holding the last price, so a late tap cannot charge for a
    // countdown that has ended.
    BindTap(buttonSpeedUpBonusWait, [] {});
    BindUpgrade();
    BindStart(false);
}

void PopupStartLevel::SpeedUp(int g) {
    auto* popups = FindService<PopupController>();
    // An amount equal to the price is enough. With less, the shop opens and nothing is charged or
    // changed.
    if (UserDatabaseController::UserAssetPrimaryCurrency() < g) {
        if (popups) popups->ShowDiamondIBShop([] { ReleaseStack(); }, {});
        return;
    }
    UserDatabaseController::SetBonusLevelLastPlayedTime(0);
    UserDatabaseController::UpdateUserAssetPrimaryCurrency(-g);
    // Comes after the last-played time is reset and the price is taken: this write notifies the
    // subscription, and OnMinuteRemain then makes the level playable.
    if (bonusLevelHandle) bonusLevelHandle->minuteRemain.Value(0);
    GD::FirebaseEvents::SpendDiamond(g, "bonus_level");
}

// ---- the free booster for an ad ------------------------------------------------------------------------

bool PopupStartLevel::CheckBoosterUnlock() {
    // Emptied first, so that without a picker the list stays empty and the answer is no.
    _listBoosterUnlock.clear();
    if (BoosterPopupController* picker = boosterPopupController.Get()) {
        // The picker fills its list when it is enabled, which a popup not yet shown has not been.
        if (!picker->gameObject().activeInHierarchy()) {
            // Emptied before Init, so that the list holds just what this run puts in.
            picker->_listBoosterUnlock.clear();
            picker->Init();
        }
        // A copy of the picker's list: RequestAd draws the booster from it when the ad's answer
        // arrives.
        _listBoosterUnlock = picker->_listBoosterUnlock;
    }
    return !_listBoosterUnlock.empty();
}

// Awake writes 0 on a day other than the stored one, StoreHintDone writes 1 once the hint is done.
bool PopupStartLevel::CheckFirstTimeAnim() { return Engine::PlayerPrefs::GetInt(keyCount) == 0; }

// Makes room in the button row for the watch-ad button by moving start and upgrade to fixed
// places. False changes nothing; it does not put the former row back.
void PopupStartLevel::InitButton(bool isUnlock) {
    if (!isUnlock) return;
    rowArranged_ = true;
    // The narrow sprite is the second entry. If there are fewer than two, the buttons are still
    // moved but keep their sprites.
    const std::string narrow = buttonSprite.size() > 1 ? buttonSprite[1] : std::string();
    auto arrange = [&narrow](BaseButton* button, Engine::Vector3 at, Engine::Vector3 labelAt, float labelWidth) {
        if (!button) return;
        button->transform().localPosition = at;
        if (auto* image = button->GetComponent<Engine::Image>(); image && !narrow.empty()) {
            image->sprite = narrow;
            image->SetNativeSize();
        }
        // The label is taken to be the first child, so the order of the button's children matters;
        // a button without children is done here.
        if (button->transform().childCount() == 0) return;
        Engine::Transform* label = button->transform().GetChild(0);
        label->localPosition = labelAt;
        if (auto* rect = label->gameObject().GetComponent<Engine::RectTransform>())
            rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, labelWidth);
    };
    // Start goes to x -45 and upgrade to -240, which is 195 apart at the same height, each with
    // its own label offset and width.
    arrange(buttonStart.Get(), {-45, -291.7f, 0}, {-2.080062f, 1, 0}, 131.1069f);
    arrange(buttonUpgrade.Get(), {-240, -291.7f, 0}, {0, 3.2f, 0}, 168.0462f);
}

// Offers a free booster for an ad while there is an unlocked one to give and the count is below
// the remote limit. With a limit of 3, counts 0 to 2 show the button and 3 hides it; a limit of 0
// turns the offer off. Without the menu service the count is taken as 0.
void PopupStartLevel::InitWatchAdStart(Action start) {
    const auto limit = Platform::Backend::RemoteConfig::DefaultInstance().GetLong("FREE_BOOSTER_WATCH_ADS");
    const auto* menu = FindService<Panterra::Controller::MenuController>();
    const int count = menu ? menu->startLevelFreeBoosterCount : 0;
    // CheckBoosterUnlock stands first so that it runs each time: it also refills
    // _listBoosterUnlock, which RequestAd needs.
    if (!CheckBoosterUnlock() || count >= limit) {
        SetActive(_giveBoosterShadow, false);
        SetActive(buttonWatchAdStart, false);
        SetActive(animGiveBooster, false);
        SetActive(closeBoosterAnim, false);
        return;
    }
    SetActive(buttonWatchAdStart, true);
    InitButton(true);
    // The hint needs both: not yet done today, and the named tutorial step finished.
    if (CheckFirstTimeAnim() && UserDatabaseController::IsTutorialStepFinish("feature/give_avoidburn")) {
        ShowHint();
    } else {
        // Undoes what an earlier ShowHint may have left: the running pulse and the hidden
        // buttonWatchAnim.
        StopPulse();
        SetActive(_giveBoosterShadow, false);
        SetActive(closeBoosterAnim, false);
    }
    actionStart = std::move(start);  // what the claimed booster's popup starts
}

void PopupStartLevel::ShowHint() {
    SetActive(_giveBoosterShadow, true);
    SetActive(closeBoosterAnim, true);
    SetActive(buttonWatchAnim, false);
    // Without this a second hint would leave two endless sequences scaling the same button.
    if (pulse_) pulse_->Kill();
    if (buttonWatchAdStart) {
        Engine::Transform& t = buttonWatchAdStart->transform();
        t.localScale = {1, 1, 1};
        pulse_ = Engine::Sequence::Create();
        // Out to 1.1 and back, without end.
        auto out = Engine::Tween::ScaleTo(&t, {1.1f, 1.1f, 1.1f}, 0.7f);
        out.SetEase(Engine::Ease::InOutSine);
        auto back = Engine::Tween::ScaleTo(&t, {1, 1, 1}, 0.7f);
        back.SetEase(Engine::Ease::InOutSine);
        // 0.7 out plus 0.7 back make a round of 1.4. As the loop count of -1 never runs out, the
        // sequence ends through Kill or through the link to the button's object.
        pulse_->Append(std::move(out)).Append(std::move(back)).SetLoops(-1).SetLink(&buttonWatchAdStart->gameObject());
    }
    if (animGiveBooster) {
        animGiveBooster->gameObject().SetActive(true);
        animGiveBooster->PlayAnimationWithName("idle", true);
    }
}

// Kill leaves the button at whatever size the pulse had reached, so the scale is set back to 1;
// the handle is emptied so that a later call finds no old sequence.
void PopupStartLevel::StopPulse() {
    if (pulse_) pulse_->Kill();
    pulse_ = {};
    if (buttonWatchAdStart) buttonWatchAdStart->transform().localScale = {1, 1, 1};
    SetActive(buttonWatchAnim, true);
}

// Both keys are needed: the count keeps the hint off, and the day lets Awake bring it back.
// Besides closing the hint, a rewarded ad and a confirmed ad error end up here too.
void PopupStartLevel::StoreHintDone() {
    Engine::PlayerPrefs::SetInt(keyTime, Today());
    Engine::PlayerPrefs::SetInt(keyCount, 1);
    Engine::PlayerPrefs::Save();
}

void PopupStartLevel::CloseHint() {
    StoreHintDone();
    SetActive(_giveBoosterShadow, false);
    SetActive(closeBoosterAnim, false);
    StopPulse();
}

void PopupStartLevel::RequestAd() {
    auto* popups = FindService<PopupController>();
    if (!popups) return;
    if (!VeloraModule::Utility::Util::HasInternet())
        popups->ShowNotification(
            "noti_no_internet_title", {}, "noti_no_internet_message", {}, [] { ReleaseStack(); }, false);
    // The ad's answer may come when the popup is gone; closed then returns at once, and nothing is
    // counted or given.
    Engine::Ref<PopupStartLevel> self(this);
    auto closed = [self](bool earned) {
        if (!self) return;
        auto* controller = FindService<PopupController>();
        if (!earned) {
            if (controller)
                controller->ShowNotification(
                    "noti_ad_title_error", {}, "noti_ad_message_error", {},
                    [self] {
                        ReleaseStack();
                        // The hint counts as done only when this notice calls back, not when the
                        // ad fails.
                        if (self) self->StoreHintDone();
                    },
                    false);
            return;
        }
        // Counted as soon as the ad is earned, ahead of the draw, so InitWatchAdStart compares the
        // limit with the earned ads and not with the boosters given.
        if (auto* menu = FindService<Panterra::Controller::MenuController>()) ++menu->startLevelFreeBoosterCount;
        if (self->_listBoosterUnlock.empty()) return;
        // The upper end is not drawn: with three boosters the index is 0, 1 or 2.
        const int pick = Engine::Random::Range(0, static_cast<int>(self->_listBoosterUnlock.size()));
        const EBooster booster = self->_listBoosterUnlock[static_cast<std::size_t>(pick)];
        const Action start = self->actionStart;
        // The claim popup opens from Hide's callback. It captures the booster and the start action
        // by value, not the popup, and passes the action on so that the level can start from
        // there.
        self->Hide([booster, start] {
            if (auto* c = FindService<PopupController>())
                c->ShowClaimFreeReward(false, 1, Daily::BoosterDailyGift{std::string(Engine::EnumName(booster)), 1},
                                       true, start);
        });
        self->StoreHintDone();
    };
    // With no ad ready nothing happens: the popup stays as it is and no notice opens.
    popups->ShowRewardVideo(kAdPlacement, closed, [] {});
}

// ---- the upgrade advice --------------------------------------------------------------------------------

void PopupStartLevel::GetItemData() {
    ++itemDataReads;
    // Cleared because the two checks below append. The tooltip comes last, as it is decided from
    // the list of food and machines together.
    listItemRecommend.clear();
    CheckFoodUnlocked();
    CheckMachineUnlocked();
    ShowRecommendUpgradeTooltip();
}

void PopupStartLevel::CheckFoodUnlocked() {
    const auto* d = UpgradeAdvice::Restaurant(std::string(Engine::EnumName(currentRestaurantSelected)));
    for (auto& item : UpgradeAdvice::FoodCandidates(d)) listItemRecommend.push_back(std::move(item));
}

void PopupStartLevel::CheckMachineUnlocked() {
    const auto* d = UpgradeAdvice::Restaurant(std::string(Engine::EnumName(currentRestaurantSelected)));
    for (auto& item : UpgradeAdvice::MachineCandidates(d)) listItemRecommend.push_back(std::move(item));
}

// With the tooltip on, the popup moves 79 along x and both board and tooltip shrink to 0.95. With
// it off, position and scale go back to 0 and 1, so a popup used again does not keep the shift.
void PopupStartLevel::ShowRecommendUpgradeTooltip() {
    const bool show =
        UpgradeAdvice::TooltipShows(listItemRecommend, std::string(Engine::EnumName(currentRestaurantSelected)));
    SetActive(upgradeTooltip, show);
    const float scale = show ? 0.95f : 1.0f;
    if (board) board->transform().localScale = {scale, scale, 0};
    if (upgradeTooltip) upgradeTooltip->transform().localScale = {scale, scale, 0};
    transform().localPosition = show ? Engine::Vector3{79, 0, 0} : Engine::Vector3{0, 0, 0};
}

// Returns the list by value, so CheckFull can give it to a worker that never touches the menu
// service. Without that service the result is nullopt, which is passed on to IsFull as it is.
std::optional<std::vector<GD::FoodData>> PopupStartLevel::DoLoadFoodData(
    Panterra::Controller::MenuController* menu) const {
    if (!menu) return std::nullopt;
    return UpgradeAdvice::FoodList(menu->FindRestaurant(std::string(Engine::EnumName(currentRestaurantSelected))));
}

std::optional<std::vector<GD::MachineData>> PopupStartLevel::DoLoadMachineData(
    Panterra::Controller::MenuController* menu) const {
    if (!menu) return std::nullopt;
    return UpgradeAdvice::MachineList(menu->FindRestaurant(std::string(Engine::EnumName(currentRestaurantSelected))));
}

// Only starts the check. isFull is read inside the callback because it holds the answer no
// earlier, and until then the button keeps the state it has.
void PopupStartLevel::ShowHideUpgradeButton() {
    Engine::Ref<PopupStartLevel> self(this);
    IsFullLevelOffAllItem([self] {
        if (self) SetActive(self->buttonUpgrade, UpgradeAdvice::UpgradeButtonShows(self->isFull));
    });
}

void PopupStartLevel::IsFullLevelOffAllItem(Action onDone) {
    // Bound to the popup: a popup destroyed first runs nothing.
    Engine::Run(CheckFull(std::move(onDone)), this);
}

// Coroutine behind the upgrade button: copies both lists, waits for the two tasks, stores the
// answer in isFull and only then calls onDone. onDone is taken by value so that it lives on in the
// coroutine while it waits.
Engine::Task<> PopupStartLevel::CheckFull(Action onDone) {
    // A placeholder until the tasks are done; code that reads isFull before onDone sees this and
    // not an answer.
    isFull = true;
    auto* menu = FindService<Panterra::Controller::MenuController>();
    // The copies are made here, on the main thread; the workers only hand them back.
    auto foods = Engine::RunOnWorker([data = DoLoadFoodData(menu)] { return data; });
    auto machines = Engine::RunOnWorker([data = DoLoadMachineData(menu)] { return data; });
    auto both = Engine::WhenAll(std::move(foods), std::move(machines));
    // The results come back in the order the tasks were passed, food first, which is also the
    // order IsFull takes them in.
    auto [foodList, machineList] = co_await both;
    isFull = UpgradeAdvice::IsFull(foodList, machineList);
    if (onDone) onDone();
}

ENGINE_COMPONENT(PopupStartLevel)
