#pragma once
// The menu scene's controller, found in the long-lived table while the menu scene is up. Its slots hold the
// map's kept popups: each stays empty until the popup controller first builds it, and reads empty again
// once its popup is destroyed (with the menu scene at the latest).
#include <functional>

#include "data/gamedata/ArrayObjectData.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/sound/SoundAssetInScene.h"

class PopupStartLevel;
class PopupUpgrade;
class PopupNotEnoughCoin;
class PopupConfirmUpgrade;
class PopupUpgradeMax;
class PopupUpgradeLock;
class PopupShop;
class PopupGiftLevel;
class PopupFindTicketEndMap;
class PopupBadgeLevel;
class PopupNewTruckDishes;
class PopupGetMoreLife;
class PopupTruckComplete;
class PopupInfinityLive;
class PopupCupcakeLevelUp;
class PopupCupcakeNotActive;
class PopupRewardOnline;
class CountryMenu;
class ScrollViewLayout;
class UserInfoUi;
class MenuCreatCoinGemHandle;
class ParticlePlay;
class ShopButton;
class CupcakeButton;
class LevelButtonContainer;
namespace Engine {
class Button;
}

class RealMenuController : public Engine::Component {
public:
    // Set in the scene.
    Engine::Ref<MenuCreatCoinGemHandle> menuCreatCoinGemHandle;  // its width is the screen width for scrolling
    Engine::Ref<UserInfoUi> userInfo;                            // the top bar, with the lives button
    Engine::Ref<Engine::CanvasScaler> mainMenuCanvasScaler;      // the road is made under its object
    VeloraModule::DataStorage::ArrayObjectData countryMenus;     // the road templates, at ECountry - 1
    VeloraModule::Sound::SoundAssetInScene soundMenu;            // the menu's effects and music
    Engine::Ref<ParticlePlay> snow;                              // may be absent; started once the road is up
    Engine::Ref<ShopButton> shopButton;
    Engine::Ref<CupcakeButton> cupcakeBtn;
    Engine::Ref<Engine::Button> freeReward;                 // the free-gems button
    Engine::Ref<Engine::Button> btnFriend;                  // shown only with a Facebook id
    Engine::Ref<Engine::GameObject> iconNotiFriendRequest;  // may be absent
    Engine::Ref<Engine::GameObject> vipIcon;
    Engine::Ref<Engine::GameObject> worldMapBtn;  // its Button (when it has one) opens the world map
    Engine::Prefab QuestionTemplate;              // the marker a restaurant gate puts over its arrow
    ENGINE_FIELDS(RealMenuController, menuCreatCoinGemHandle, userInfo, mainMenuCanvasScaler, countryMenus, soundMenu,
                  snow, shopButton, cupcakeBtn, freeReward, btnFriend, iconNotiFriendRequest, vipIcon, worldMapBtn,
                  QuestionTemplate)

    // The current country's road, made by LoadCountryMenu; empty until then and for a country without one.
    Engine::Ref<::CountryMenu> CountryMenu;
    Engine::Ref<ScrollViewLayout> RoadScrollViewLayout;
    Engine::Ref<Engine::ScrollRect> TruckScrollObj;  // the road's third follower: the cupcake row

    Engine::Ref<PopupStartLevel> StartLevel;
    Engine::Ref<PopupUpgrade> Upgrade;
    Engine::Ref<PopupNotEnoughCoin> NotEnoughCoin;
    Engine::Ref<PopupConfirmUpgrade> ConfirmUpgrade;
    Engine::Ref<PopupUpgradeMax> UpgradeMax;
    Engine::Ref<PopupUpgradeLock> UpgradeLock;
    Engine::Ref<PopupShop> Shop;
    Engine::Ref<PopupGiftLevel> GiftLevel;
    Engine::Ref<PopupFindTicketEndMap> FindTicketEndMap;
    Engine::Ref<PopupBadgeLevel> BadgeLevel;
    Engine::Ref<PopupNewTruckDishes> NewTruckDishes;
    Engine::Ref<PopupGetMoreLife> GetMoreLife;
    Engine::Ref<PopupTruckComplete> TruckComplete;
    Engine::Ref<PopupInfinityLive> InfinityLive;
    Engine::Ref<PopupCupcakeLevelUp> CupcakeLevelUp;
    Engine::Ref<PopupCupcakeNotActive> CupcakeNotActive;
    Engine::Ref<PopupRewardOnline> RewardOnline;
    Engine::Ref<Engine::GameObject> Question;  // the gate's question marker shown now, if any
    bool upgradedItem = false;  // a level was bought on the open upgrade board; its close reads and clears it

    // Clears the popup layer, scales like the popup canvas, registers, and starts the menu music: a random
    // clip of soundMenu but its last (the last is the upgrade board's).
    void Awake() override;
    // Asks for the Facebook friends when due, starts LoadCountryMenu, the free-gems check every 10 s (the
    // first at once), the friends button (only with a Facebook id) and CheckVip.
    void Start() override;
    // With a Facebook id, removes the life-request listener of "ask/<id>/".
    void OnDisable() override;
    void OnDestroy() override;

    // Once the country's data are loaded (and two frames on), the current country's road from its
    // template under the menu canvas; then the sign-in reward, and once the loading screen is gone the
    // fly-in of what the last level earned (MenuCreatCoinGemHandle::Init) and the snow. A country without
    // a template gets no road and goes no further (logged); the bundle countries take the first bundle
    // object whose name holds the country's.
    Engine::Task<> LoadCountryMenu();
    // "get_reward_by_facebook" 1: 25 diamonds and 200 coins fly in from the fly-in's own object, and the
    // preference becomes 2. Any other value: nothing.
    void GetFacebookLoginReward();

    // The after-win sequence; returns at once. The offer turn, then (after 100 ms and once the popup layer
    // holds no popup at all, hidden ones included) the tutorials after a win, the rating prompt when due,
    // and the next level's button pressed from code. A rating popup runs the opening when it closes;
    // otherwise it comes 3 s later, only while no popup shows. Either way it opens only a level with a
    // button (next <= button count), on the menu scene, with the loader idle and no start popup showing.
    void CallbackPassToLevel(bool isBonusLevel);

    // One more repeating 5 s timer (the first tick at once) of InvokeCheckVip; each call adds one.
    void CheckVip();
    // vipIcon shown exactly while the VIP plan is active.
    void InvokeCheckVip();
    // Resets the day's free-gem ad count on a new calendar day; shows the free-gems button exactly while
    // the count is below "FREE_DIAMOND"'s time, and returns that.
    bool CheckFreeReward();
    // The free-gems button: the day reset, then the free-reward popup online, else the no-internet notice.
    void OnFreRewardClick();
    // Starts loading "worldmap" and destroys the booster and bridge services' objects in the same frame.
    void ShowWorldMap();
    void ShowFriendPopup(std::function<void()> onExit);
    void SetNotiFriendInbox(bool isActive);  // the friend-request badge, when there is one
    void OnListenRequestLifeChange() {}

    // Maintenance, called by no flow: the revealed end from the shift range of the playable limit, and once
    // (guarded by "recount_ticket") the country's tickets recounted from the won mission tiers.
    void UpdateDataFromOldVersion();
    // The star of the level's first record in the current country, 0 for none.
    int GetUserDataLevelStar(int level) const;
    // The engine keeps no shader table: every listed component under `root` is logged as not refreshed.
    void CheckMissingMaterialFromAssetBundles(Engine::GameObject* root);

    // Scrolls the road over `time` seconds so that `obj` ends in the middle of the screen, then `callback`.
    void MoveCameraWhenObjectOnRoad(Engine::GameObject* obj, std::function<void()> callback, float time);
    // The routine behind it: after a frame, moves the road's content linearly until its x is w / 2 - x
    // (w: the fly-in's width), landing exactly there; within half a screen of the road's start, or with
    // time <= 0, `callback` at once and no move.
    Engine::Task<> MoveScrollTo(Engine::ScrollRect* scrollRect, float x, float time, std::function<void()> callback);
    // Tweens the road so that `obj`, in `scrollObj`'s content, comes near the left edge; `onScrollDone`
    // 0.4 s after the tween began.
    void MoveCameraFocusOnObject(Engine::ScrollRect* scrollObj, Engine::GameObject* obj,
                                 std::function<void()> onScrollDone);

    // The lose popup's way to the upgrade board: logs "Upgrade!!!" (at the error level, as the map has
    // always done) and runs callBack.
    void CallbackToUpgrade(std::function<void()> callBack);

    static constexpr float FreeRewardCheckSeconds = 10;
    static constexpr float VipCheckSeconds = 5;
    static constexpr float AfterWinFirstWait = 0.1f;
    static constexpr float AfterWinIdleWait = 3;

private:
    Engine::Task<> AfterWin(bool isBonusLevel);
    void RatingCheck(int next);
    void OpenNextLevel(int next);
    LevelButtonContainer* Buttons() const;
    Engine::Task<> Repeat(float seconds, std::function<void()> tick);
    void ResetFreeGemDay();
};
