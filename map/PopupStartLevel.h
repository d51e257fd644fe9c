#pragma once
// The popup before a level, in five layouts: a normal level, an extra shift of a finished level, a bonus
// level that is ready, a bonus level still waiting, and "find a job". Every layout keeps its actions, sets
// the level, the bonus flag and (but find-a-job) the restaurant, its texts and the parts it shows, binds
// its buttons and ends with the friends' scores; exit is the back key's action too. What a layout does not
// set stays from the previous opening (the rearranged bottom row, the Facebook binding, the restaurant in
// find-a-job). The title and goal parameters come from SetMultiLanguageParam before Initialized.
//
// Around the missions it offers one free booster for a rewarded ad (with a once-a-day hint), the upgrade
// button (shown once an asynchronous check finds something left to upgrade) and the "upgrade
// recommended" tooltip. The waiting bonus layout follows the bonus button's minutes left and turns into
// the ready layout when they reach 0.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/EBooster.h"
#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/EStateLevel.h"
#include "data/gamedata/ItemRecommendPriority.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Format.h"
#include "engine/rx/Disposable.h"
#include "engine/task/Task.h"
#include "engine/tween/Sequence.h"
#include "foundation/popup/PopupBase.h"

class AnimationGraphicController;
class BonusLevelHandle;
class BoosterPopupController;
class GoalBoard;
class GoalBoardMainMission;
class LanguageTextManager;
class LeaderboardController;
namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine
namespace Panterra::Controller {
class MenuController;
}
namespace Panterra::GameData {
struct FoodData;
struct MachineData;
}  // namespace Panterra::GameData
namespace Panterra::Utility {
class BaseButton;
}

class PopupStartLevel : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;
    using ERestaurant = Panterra::GameData::ERestaurant;
    using EStateLevel = Panterra::GameData::EStateLevel;
    using EBooster = Panterra::GameData::EBooster;
    using Mission = Panterra::GameData::StringIntSerialize;
    using BaseButton = Panterra::Utility::BaseButton;
    enum class Layout { None, Normal, ExtraShift, BonusReady, BonusWaiting, FindAJob };

    // The day-of-month of the hint's last dismissal (or ad result) and whether it was shown that day.
    static constexpr const char* keyTime = "GIVE_BOOSTER_ANIM_TIME";
    static constexpr const char* keyCount = "GIVE_BOOSTER_ANIM_COUNT";
    static constexpr const char* kAdPlacement = "Level_Start";
    // The diamonds a bonus wait costs per minute, as the single-precision constant it always was.
    static constexpr float kSpeedUpPerMinute = 0.18f;

    // Set in the template; each may be absent.
    Engine::Ref<Engine::GameObject> popupContent, goals, boosterContent, findAJob, bonusWait;
    Engine::Ref<LanguageTextManager> title, goalText;
    Engine::Ref<Engine::Image> imageExtraShift, imageBonusLevel, imageBonusLevelWait;
    Engine::Ref<Engine::GameObject> rewardLevel, groupRewardEasy, groupRewardNormal, groupRewardHard;
    Engine::Ref<Engine::GameObject> ticketOnEasy, ticketOnNormal, ticketOnNormal2, ticketOnHard, ticketOnHard2,
        ticketOnHard3;
    Engine::Ref<Engine::GameObject> upgradeTooltip;
    Engine::Ref<GoalBoardMainMission> mainMissionTag;
    Engine::Ref<GoalBoard> bonusLevelTag, missionTier1Tag, missionTier3Tag;
    Engine::Ref<Engine::Text> timeBonusWait;
    Engine::Ref<LanguageTextManager> speedUpText;
    Engine::Ref<BoosterPopupController> boosterPopupController;
    Engine::Ref<BaseButton> buttonUpgrade, buttonFindAJob, buttonStart, buttonWatchAdStart, buttonExit,
        buttonSpeedUpBonusWait;
    Engine::Ref<LeaderboardController> leaderboard;
    Engine::Ref<Engine::RectTransform> board;
    std::vector<Engine::Ref<GoalBoard>> goalBoards;  // tooltips closed together
    std::vector<std::string> buttonSprite;           // [1]: the narrow button beside the watch-ad button
    Engine::Ref<BaseButton> closeBoosterAnim, _giveBoosterShadow;
    Engine::Ref<Engine::GameObject> buttonWatchAnim;  // the watch-ad button's still look
    Engine::Ref<AnimationGraphicController> animGiveBooster;
    ENGINE_FIELDS_BASE(PopupStartLevel, PopupBase, popupContent, goals, boosterContent, findAJob, bonusWait, title,
                       goalText, imageExtraShift, imageBonusLevel, imageBonusLevelWait, rewardLevel, groupRewardEasy,
                       groupRewardNormal, groupRewardHard, ticketOnEasy, ticketOnNormal, ticketOnNormal2, ticketOnHard,
                       ticketOnHard2, ticketOnHard3, upgradeTooltip, mainMissionTag, bonusLevelTag, missionTier1Tag,
                       missionTier3Tag, timeBonusWait, speedUpText, boosterPopupController, buttonUpgrade,
                       buttonFindAJob, buttonStart, buttonWatchAdStart, buttonExit, buttonSpeedUpBonusWait, leaderboard,
                       board, goalBoards, buttonSprite, closeBoosterAnim, _giveBoosterShadow, buttonWatchAnim,
                       animGiveBooster)

    BaseButton* ButtonStart() const;
    BaseButton* ButtonUpgrade() const;
    BoosterPopupController* BoosterContent() const;

    // The hint may show again on a day other than the stored one.
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // Once the scale-in is over the play log notes "start-level-shown" with the layout.
    void Show(IPopupOfController* iPopup, PopupController* popupController, Action callback) override;
    using PopupBase::Show;

    // What the last opening gave it.
    Layout layout = Layout::None;
    Params titleMultilangueParams, goalMultilanguageParams;
    int level = 0;  // the restaurant's number in the bonus layouts
    bool isBonusLevel = false;
    std::string keyTitleText, keyGoal, keyLimit;
    ERestaurant currentRestaurantSelected = ERestaurant::DonutTruck;
    EStateLevel stateLevel = EStateLevel::Locked;
    int stateLevelContainTicket = -1;  // the ticket tier (3 to 5), -1 for none
    Mission missionTier1, missionTier2, missionTier3;
    Engine::Ref<BonusLevelHandle> bonusLevelHandle;
    Action actionUpgrade, actionStart, actionExit, actionFind;
    // The price the speed-up button was last bound to.
    int speedUpPrice = 0;

    // The free-booster offer and the upgrade advice.
    std::vector<EBooster> _listBoosterUnlock;
    std::vector<ItemRecommendPriority> listItemRecommend;
    bool isFull = false;

    void SetMultiLanguageParam(Params titleParam, Params goalParam);

    // A normal level: stateLevel is the difficulty to play (Easy to Hard), stateLevelContainTicket the tier
    // that still holds a ticket.
    virtual void Initialized(int level, const std::string& keyTitleText, const std::string& keyGoal,
                             ERestaurant currentRestaurantSelected, EStateLevel stateLevel, int stateLevelContainTicket,
                             const Mission& missionTier1, const Mission& missionTier2, const Mission& missionTier3,
                             Action actionUpgrade, Action actionStart, Action actionExit);
    // An extra shift of a finished level.
    virtual void Initialized(int level, const std::string& keyTitleText, const std::string& keyGoal,
                             ERestaurant currentRestaurantSelected, const Mission& missionTier1,
                             const Mission& missionTier2, const Mission& missionTier3, Action actionUpgrade,
                             Action actionStart, Action actionExit);
    // A bonus level that is ready.
    virtual void Initialized(const std::string& keyTitleText, const std::string& keyLimit,
                             ERestaurant currentRestaurantSelected, Action actionUpgrade, Action actionStart,
                             Action actionExit);
    // A bonus level still waiting; the popup follows the handle's minutes left until its exit.
    virtual void Initialized(const std::string& keyTitleText, ERestaurant currentRestaurantSelected,
                             BonusLevelHandle* bonusLevelHandle, Action actionUpgrade, Action actionStart,
                             Action actionExit);
    // Find a job.
    virtual void Initialized(int level, const std::string& keyTitleText, const std::string& keyGoal, Action actionFind,
                             Action actionExit);

    // The friends' scores of this level (of the restaurant's bonus level).
    void GetLeaderboardStatus();
    // Hides the six ticket markers and the three reward groups.
    void TurnOffRewardObject();
    // Closes the tooltip of every goal board.
    void DisableGoalBoardTooltip();
    // The waiting layout's countdown for m minutes left: the time and price while m > 0, the ready parts
    // once it is not.
    void OnMinuteRemain(double m);
    // The diamonds that skip m minutes of waiting.
    static int SpeedUpPrice(double m);
    // Skips the wait for g diamonds, or opens the diamond shop when the player has fewer.
    void SpeedUp(int g);

    // ---- the free booster for an ad ----
    // Shows the offer in the layout being shown, or hides it when no booster is unlocked or the run's free
    // boosters ("FREE_BOOSTER_WATCH_ADS") are given; actionStart starts the level after the claim.
    void InitWatchAdStart(Action actionStart);
    // _listBoosterUnlock from the booster picker; true when it holds any.
    bool CheckBoosterUnlock();
    // The daily hint has not shown today.
    bool CheckFirstTimeAnim();
    // Makes room for the watch-ad button in the bottom row; for good (nothing moves it back).
    void InitButton(bool isUnlock);
    // The tap on the watch-ad button.
    void RequestAd();
    // The hint's close button.
    void CloseHint();

    // ---- the upgrade advice ----
    // Recomputes the recommendation and shows or hides the tooltip.
    virtual void GetItemData();
    void CheckFoodUnlocked();
    void CheckMachineUnlocked();
    void ShowRecommendUpgradeTooltip();
    // Starts the check of whether anything is left to upgrade; its result shows or hides the button later.
    void ShowHideUpgradeButton();
    // Copies D's lists on the main thread, hands them to two workers and, back on the main thread once both
    // are done and only while the popup lives, sets isFull and runs onDone.
    void IsFullLevelOffAllItem(Action onDone);
    std::optional<std::vector<Panterra::GameData::FoodData>> DoLoadFoodData(
        Panterra::Controller::MenuController* menuController) const;
    std::optional<std::vector<Panterra::GameData::MachineData>> DoLoadMachineData(
        Panterra::Controller::MenuController* menuController) const;
    int itemDataReads = 0;

private:
    struct Parts;
    void ApplyParts(const Parts& parts);
    void SetTexts(bool withGoal, const std::string& goalKey, bool withParams);
    void SetGoalBoards();
    void SetBonusGoalBoards();
    void SetRewardAndTicket();
    void ShowPicture(Engine::Image* picture);
    // What every layout that plays sets first: the layout, its actions, level, bonus flag, restaurant, title.
    void BeginLayout(Layout shown, int level_, bool bonus, ERestaurant restaurant, const std::string& keyTitle,
                     Action upgrade, Action start, Action exit);
    // The buttons of a layout that plays, then the ad offer, the item data and the leaderboard.
    void BindPlay(bool releaseAssets, bool cancelBoosters, bool facebook);
    void BindStart(bool releaseAssets);
    void BindUpgrade();
    void BindExit(bool cancelBoosters, bool stopCountdown);
    void BindFacebook();
    void ShowHint();
    void StopPulse();
    void StoreHintDone();
    Engine::Task<> CheckFull(Action onDone);

    Engine::Disposable bonusWait_;
    Engine::SequenceRef pulse_;
    bool rowArranged_ = false;
};
