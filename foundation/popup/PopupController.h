#pragma once
// Opens every popup, keeps the open ones in a stack and places their canvases: a new popup lies two
// sorting orders above the top one, with the dim layer between them. It owns the two input locks, runs the
// top popup's exit action for the back key once that popup has finished showing, pauses a running level
// when the app loses focus, and checks at its first frame whether the installed version is still accepted.
// One instance lives for the whole run; its own object is the popup root, the parent of every popup and of
// nothing else. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/EStateLevel.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/MachineData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "data/userdata/UserDataResolveResponse.h"
#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/popup/IPopup.h"
#include "foundation/popup/PopupReference.h"
#include "retention/records/DailyGiftData.h"
#include "retention/records/RewardOnlineData.h"
#include "shop/records/EOffer.h"

class BonusLevelHandle;
class BoosterController;
class BridgeDataHandle;
class PopupBase;
class PopupNotification;
class PopupConfirmBuyBooster;
class PopupConfirmBuySupportBooster;
class PopupDiamondIBShop;
class PopupDownload;
class PopupFriend;
class PopupSetting;
class PopupStartLevel;
class PopupUpgrade;
class PopupNotEnoughCoin;
class PopupConfirmUpgrade;
class PopupUpgradeMax;
class PopupUpgradeLock;
class PopupShop;
class PopupRewardOnline;
class PopupGetMoreLife;
class RealMenuController;
namespace Panterra::Controller {
class GameplayController;
}
namespace Quillmoor::Common {
class LivesManager;
}

class PopupController : public Engine::Component {
public:
    using Action = std::function<void()>;
    using Params = std::vector<Engine::FormatArg>;
    using IPopupOfController = VeloraModule::Popup::IPopup<PopupController>;
    static constexpr const char* PauseTimeKey = "pause_time";
    static constexpr const char* DefaultKeyLoading = "loading_lock_scene";

    Engine::Ref<Engine::Image> block;         // the dim; its enabled flag turns it on and off
    Engine::Ref<Engine::Canvas> canvasPopup;  // carries the dim
    VeloraModule::DataStorage::PopupReference reference;
    Engine::Ref<Engine::Canvas> lockScene;         // swallows input while a popup is being built
    Engine::Ref<Engine::Canvas> lockSceneLoaData;  // swallows input while account or save data resolve
    std::string keyLoading = DefaultKeyLoading;
    std::string storePageUrl = "market://details?id=com.panterra.game";  // the update notice's OK opens it
    ENGINE_FIELDS(PopupController, block, canvasPopup, reference, lockScene, lockSceneLoaData, keyLoading, storePageUrl)

    bool isForceUpdate = false;  // the installed version is not accepted (fixed once the gate has run)
    std::vector<Engine::Ref<IPopupOfController>> stackPopup;  // top = back
    Engine::Ref<PopupNotification> Notification;              // the shared notice
    // The one lives manager of the run, made by GlobalFunction::CreatLivesManager; it outlives scenes
    // with this controller.
    Engine::Ref<Quillmoor::Common::LivesManager> LivesManager;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // Puts the dim just above the top popup and returns that popup (dim at 0 and none when empty).
    IPopupOfController* CaculateOrderSorting();
    // Pops the top popup, whichever it is, and re-places or hides the dim.
    void ReleaseStack();
    // Removes this popup's own entry, wherever it lies, and re-places or hides the dim; nothing when it is
    // not on the stack.
    void ReleaseStack(IPopupOfController* popup);
    // The back key: the top popup's exitAction, once it has finished showing.
    void CloseLatestPopup();
    // Destroys every popup, empties the stack, hides the dim and both locks.
    void ResetPopup();
    // The build lock and the data-loading lock: full-screen overlays that swallow input while shown.
    virtual void LockScene(bool value);
    virtual void LockScene2(bool value);

    // Pushes a popup unless it is on the stack already (the stacked show calls it).
    void Push(PopupBase* popup);
    bool IsInStack(const IPopupOfController* popup) const;

    // Notices: dropped while the shared notice is on screen. OK hides the notice without releasing its
    // stack entry, so actionOk is where a caller releases it.
    void ShowNotification(const std::string& keyTitle, Params titleMultilangParams, const std::string& keyMessage,
                          Params messageMultilangParams, Action actionOk, bool haveItem);
    // The update notice; buttonParams is not used.
    void ShowNotification(const std::string& keyTitle, Params titleMultilangParams, const std::string& keyMessage,
                          Params messageMultilangParams, const std::string& button, Params buttonParams,
                          Action actionOk);
    // A notice whose OK releases its stack entry (the coming-soon notice with `comingSoon`).
    void ShowReleasingNotice(const std::string& keyTitle, const std::string& keyMessage, bool comingSoon = false);
    void ShowNoInternetNotice();  // "noti_no_internet_title", released on OK
    void ShowComingSoonNotification(const std::string& keyTitle, Params titleMultilangParams,
                                    const std::string& keyMessage, Params messageMultilangParams, Action actionOk);
    // The save conflict: each choice runs its action, releases the stack and shows the data lock again.
    void ShowConflict(Action local, Action remote);
    void ShowQuit();

    // Whether the installed version is one of the '#'-separated entries (exact text).
    static bool IsVersionAccepted(const std::string& installed, const std::string& remoteVersions);

    // ---- the catalogue -------------------------------------------------------------------------------
    // Every Show builds its popup from its template under this object, initialises it and shows it above
    // the top popup with the dim on, unless said otherwise. Kept popups follow one of three rules: R1, a
    // request while the kept popup is visible changes nothing (else it is built when absent, initialised
    // and shown); R3, the same, but an existing hidden one is only shown again with its first
    // initialisation; N, a new popup each time. "Menu" slots are RealMenuController's: the registered one
    // (or, with none alive, as in a level, a slot of this controller) or the one given, which callers
    // always pass (none given: logged, nothing shown). A template that cannot be made is logged and
    // nothing is shown.
    using ERestaurant = Panterra::GameData::ERestaurant;
    using Mission = Panterra::GameData::StringIntSerialize;
    using BoolAction = std::function<void(bool)>;

    // Kept popups of this controller.
    Engine::Ref<PopupDiamondIBShop> DiamondIBShop;
    Engine::Ref<PopupConfirmBuyBooster> ConfirmBuyBooster;
    Engine::Ref<PopupConfirmBuySupportBooster> ConfirmBuySupportBooster;
    Engine::Ref<PopupConfirmBuyBooster> BoosterInfo;  // the information form of the booster popup
    Engine::Ref<PopupDownload> popupDownload;
    Engine::Ref<::PopupFriend> PopupFriend;
    Engine::Ref<PopupSetting> _setting;
    ERestaurant pickUpgradeRestaurant = ERestaurant::DonutTruck;  // the upgrade board asked for last

    // The settings popup, or null until it was first built.
    PopupSetting* GetPopupSetting() const;
    PopupSetting* setting() const { return GetPopupSetting(); }

    // R1, menu (registered).
    void ShowNotEnoughCoin(const std::string& title, int coin, int coinUpgrade, const std::string& coinSprite,
                           int diamon, Action actionUpgrade, Action actionExit);
    void ShowConfirmUpgrade(const std::string& type, int level, const std::string& title, int cost,
                            const std::string& costSprite, const std::vector<int>& profits,
                            const std::vector<int>& amounts, const std::vector<float>& timeCooks, Action actionUpgrade,
                            Action actionExit);
    void ShowMaxInfoUpgrade(const std::string& type, int level, const std::string& title, const std::string& costSprite,
                            const std::vector<int>& profits, const std::vector<int>& amounts,
                            const std::vector<float>& timeCooks);
    void ShowUpgradeLock(const std::string& keyMessage, Params messageMultilangParams, Action actionOk);
    void ShowRewardOnline(std::vector<RewardOnline::RewardOnlineData> data);
    // Re-initialises the open shop on a tab (without rebuilding it): no show, no dim.
    void ShowShopExist(Action actionExit, int index);
    // R1, this controller.
    void ShowConfirmBuyBooster(const std::string& type, const std::string& title, const std::string& iconBooster,
                               int value, int cost, const std::string& description, Action actionBuy,
                               Action actionExit);
    void ShowPopupBoosterInfo(const std::string& type, const std::string& title, const std::string& iconBooster,
                              int value, int cost, const std::string& description, Action actionBuy, Action actionExit);
    void ShowConfirmBuySupportBooster(const std::string& keyTitle, const std::string& keyDescription,
                                      const std::string& keyName, const std::string& iconMission,
                                      const std::string& iconBooster, int value, int cost, Action actionBuy,
                                      Action saveMe, Action actionExit);
    void ShowDiamondIBShop(Action actionExit, Action actionBuyComplete);
    // R1, menu (given); R3 for ShowTruckComplete and ShowInfinityLive. The get-more-lives popup without a
    // given menu goes to the registered menu's slot, or the stand-in slot while no menu controller lives.
    void ShowGetMoreLive(RealMenuController* realMenuController, Action actionRefill, Action actionFacebookAsk,
                         Action actionWatchAd, Action actionExit);
    void ShowGiftLevel(RealMenuController* realMenuController, std::int64_t currentTicket, int targetTicket,
                       Action actionOk, Action actionExit, Action buy);
    void ShowFindTicketEndMap(RealMenuController* realMenuController, const std::string& keyMessage1,
                              const std::string& keyMessage2, const std::string& keyMessage3,
                              const std::string& keyMessage4, const std::string& imageEndMap,
                              std::int64_t currentTicket, int targetTicket, Action actionOk, Action actionExit);
    void ShowBadgeLevel(RealMenuController* realMenuController, const std::string& keyTitle,
                        const std::string& keyMessage, Params messageMultilangeParams, const std::string& iconBadge,
                        Action actionOk, Action actionExit);
    void ShowNewTruckDishes(RealMenuController* realMenuController, const std::string& imageNewTruck,
                            const std::string& keyMessage, const std::string& keyNewTruck, int valueLive,
                            Params messageMultilanguageParams, Action actionOk, Action actionExit);
    void ShowTruckComplete(RealMenuController* realMenuController, int valueGem, int valueLive,
                           const std::string& keyBooster, int valueBooster, Action actionOk, Action actionFacebook);
    void ShowInfinityLive(RealMenuController* realMenuController, int valueLive, Action actionOk);
    void ShowCupcakeShopLevelUp(RealMenuController* realMenuController, int currentLevel, int diamondForUpgrade,
                                Action actionUpgrade, Action actionExit);
    void ShowCupcakeNotActive(RealMenuController* realMenuController, const std::string& keyText,
                              Params amountMultilangueParams, Action actionUpgrade, Action actionExit);
    // N.
    void ShowPopupFullCupcake(const std::string& image);
    void ShowPopupCupcakeReachLimit(const std::string& keyMessage, Params messageParams, Action collect,
                                    Action actionExit);
    // The build lock is on from before the build until after the show.
    void ShowRewardLinkFacebook(std::function<void(ResolveDataResult)> onConnectFinish,
                                bool isReloadSceneMenuImmediately, bool isShowAskLife, Action fail);
    void ShowSignInOption(std::function<void(ResolveDataResult)> onConnectFinish, bool isReloadSceneMenuImmediately,
                          bool isShowAskLife, Action fail);
    void ShowRating(Action callback);
    void ShowReceiveDailyGift(const Daily::DailyGiftData& data, const std::string& icon1, const std::string& icon2,
                              const std::string& value1, const std::string& value2, bool doubleValue);
    void ShowDoubleDailyGift(const Daily::DailyGiftData& data, int index1);
    // The dim goes on before the show.
    void ShowSubscriptionDetail(const std::string& id, const std::string& month, const std::string& cost, Action buy);
    void ShowFreeDiamondShopPopup();
    void ShowFreeCoinUpgradePopup();
    void ShowClaimFreeReward(bool isCoin, int value, std::optional<Daily::BoosterDailyGift> boost, bool isClaimBooster,
                             Action actionStart);
    void ShowPopupDiamondSaleEvent();
    // The build lock is on around the build; once shown, the list scrolls back and the finish action is set.
    void ShowSelectAvatarPopup(Action onSelectAvatarFinish);
    // Ignored while the kept friends popup is visible; otherwise a new one each call (the build lock around
    // the build; once shown, the lists scroll back).
    void ShowFriendPopup(Action onExit);

    // The pre-level popup, kept in the given menu's StartLevel and initialised on every call. Every form
    // but find-a-job first makes the restaurant the player's current one; the forms with parameter arrays
    // hand them over first. The normal level then tells the tutorials.
    void ShowStartLevel(int level, RealMenuController* realMenuController, const std::string& keyTitle,
                        Params titleMultilangParams, const std::string& keyGoal, Params goalMultilangParams,
                        ERestaurant currentRestaurantSelected, Panterra::GameData::EStateLevel stateLevel,
                        int stateLevelContainTicket, const Mission& missionTier1, const Mission& missionTier2,
                        const Mission& missionTier3, Action actionUpgrade, Action actionStart, Action actionExit);
    void ShowStartLevel(int level, RealMenuController* realMenuController, const std::string& keyTitle,
                        Params titleMultilangParams, const std::string& keyGoal, Params goalMultilangParams,
                        ERestaurant currentRestaurantSelected, const Mission& missionTier1, const Mission& missionTier2,
                        const Mission& missionTier3, Action actionUpgrade, Action actionStart, Action actionExit);
    void ShowStartLevel(int level, RealMenuController* realMenuController, const std::string& keyTitle,
                        Params titleMultilangParams, const std::string& keyGoal, Params goalMultilangParams,
                        Action actionFindAJob, Action actionExit);
    void ShowStartLevel(RealMenuController* realMenuController, const std::string& keyTitleText,
                        const std::string& keyLimit, ERestaurant currentRestaurantSelected, Action actionUpgrade,
                        Action actionStart, Action actionExit);
    void ShowStartLevel(const std::string& titleText, RealMenuController* realMenuController,
                        ERestaurant currentRestaurantSelected, BonusLevelHandle* bonusLevelHandle, Action actionUpgrade,
                        Action actionStart, Action actionExit);

    // The upgrade board is built and visible.
    bool IsUpgradeShowing();
    // The upgrade board of a restaurant (menu registered): loads the restaurant's board and its two picture
    // tables only when the restaurant changes (the old board destroyed first). A failed load is logged and
    // ends it without a show. Resumes on the main loop.
    Engine::Task<> ShowUpgrade(ERestaurant restaurant, std::vector<Panterra::GameData::FoodData> rawFoodData,
                               std::vector<Panterra::GameData::MachineData> rawMachineData, Action actionClose,
                               Action actionExit);

    // A new offer popup of the offer's kind, chosen by the remote switch "ENABLE_OFFER"; a kind the switch
    // leaves out shows nothing. Throws std::out_of_range naming "offer" outside 0 to 14.
    void ShowOffer(Panterra::Shop::EOffer offer, Action Callback, bool isCooldown);
    // The shop (menu registered): built and initialised on the first call; later shown first, then
    // re-initialised on the tab without rebuilding it.
    void ShowShop(Action actionExit, int index);

    // The settings popup: from the map (ignored while visible; the build lock around the build; the menu
    // is not used), from the intro (no visibility check, no lock), and the plain re-show of a hidden one.
    void ShowSetting(RealMenuController* realMenuController, bool isMusic, bool isSfx, Action actionMusic,
                     Action actionSfx, Action actionExit, Action actionFacebook);
    void ShowSetting(bool isMusic, bool isSfx, Action actionMusic, Action actionSfx, Action actionExit,
                     Action actionFacebook);
    void ShowSetting();
    // Sub-popups: the settings popup is hidden first (it keeps its stack entry) and each opens when the
    // scale-out has ended. The notification setting and the feedback form open at once when no settings
    // popup exists; the feedback form then comes with its stars.
    void ShowSelectAvatar();
    void ShowCredit();
    void ShowSelectLanguage();
    void ShowHelp();
    void ShowNotificationSetting();
    void ShowFeedback(int rateStars, Action callback);

    // The free-diamond popup when the day's free-diamond ads (counted) are at most "FREE_DIAMOND".time; a
    // value that does not read is logged and shows nothing.
    void ShowFreeReward();
    // The download progress: the popup root's child named as the template is reused, else one is made;
    // not stacked, not sorted, not dimmed.
    void ShowPopupDownload(int filesDownloadCount);

    // The one way to a rewarded video. onCloseAd hears at most once: true when the reward is earned, false
    // when the ad fails to load or display. With no ad ready (or no ad service) nothing is asked of the ad
    // service and loadFail runs (else onCloseAd(false)); an ad closed before its reward answers nothing.
    // saveMeOption is not used.
    void ShowRewardVideo(const std::string& placement, BoolAction onCloseAd, Action loadFail = {},
                         bool saveMeOption = false);

    // ---- the running level ---------------------------------------------------------------------------
    // The level's five popups live on the level controller (none: logged, nothing shown).
    void ShowPauseInGame(const std::string& restaurant, const std::string& keyLevel, Params levelMultilangParams,
                         Action actionContinue, Action actionBackToMap);
    void ShowQuitInGame(Action actionOk, Action actionExit);
    void ShowOutOfGoal(const std::string& keyTitle, const std::string& keyDescription, const std::string& keyName,
                       const std::string& icon, int number, Action actionOk, Action actionExit);
    void ShowWin(int level, const std::string& title, bool isDouble, int valueCoin, const std::string& coinSprite,
                 int valueCombo, int valueDiamon, bool haveTicket, Action actionContinue, Action actionDoubleCoin,
                 Action actionExit);
    void ShowLose(int level, const std::string& title, int currentMissionCompleted, int missionRequires,
                  const std::string& missionIcon, const std::string& subMissionFail, const std::string& iconSubmission,
                  Action actionReplay, Action actionBackToMap, Action actionExit);
    // Leaves the level for the map: releases the top popup, destroys the bridge handle's and the booster
    // controller's objects, cleans up the level, disposes the level data handle, runs the action, reloads
    // the country and the scene "menu", empties the level-scoped table and saves the player (forced, with
    // the cloud). Each step runs on its own: an error is logged and the rest still run.
    void BackToMap(Action actionBackToMap, Engine::Ref<BridgeDataHandle> dataBridge,
                   Engine::Ref<Panterra::Controller::GameplayController> gameplayController,
                   Engine::Ref<BoosterController> boosterController);
    void DoAction(Action actionContinue, Engine::Ref<BridgeDataHandle> dataBridge,
                  Engine::Ref<Panterra::Controller::GameplayController> gameplayController,
                  Engine::Ref<BoosterController> boosterController);

    // Public for the catalogue's helpers; a template that cannot be made (or holds no P) logs and gives null.
    template <class P>
    P* Create(const Engine::Prefab& prefab, const char* kind);
    // Steps 3 to 5 of every show: sort, the stacked show, the dim on.
    void ShowStacked(PopupBase& popup, Action callback = {});
    // The registered, live menu controller, or null.
    RealMenuController* RegisteredMenu() const;

    // Stand-ins for the registered menu's slots while no menu controller lives.
    struct MenuFallback {
        Engine::Ref<PopupUpgrade> Upgrade;
        Engine::Ref<PopupNotEnoughCoin> NotEnoughCoin;
        Engine::Ref<PopupConfirmUpgrade> ConfirmUpgrade;
        Engine::Ref<PopupUpgradeMax> UpgradeMax;
        Engine::Ref<PopupUpgradeLock> UpgradeLock;
        Engine::Ref<PopupShop> Shop;
        Engine::Ref<PopupRewardOnline> RewardOnline;
        Engine::Ref<PopupGetMoreLife> GetMoreLife;
    } menuFallback;

private:
    PopupNotification* SharedNotice(const Engine::Prefab& prefab, const char* kind);
    void DropDeadTop();
    void PlaceDimUnderRest();
    void SetDim(int order);
    void SetDimOn(bool on);
    bool AnyPopupActive() const;
    Engine::Task<> VersionGate();
    // Hides the settings popup and runs open once its scale-out has ended; at once when none is showing.
    void AfterSettingHidden(Action open);
    bool IsAdShowing() const;
};
