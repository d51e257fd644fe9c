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

class RealMenuController : public Engine::Component {
public:
    // Set in the scene.
    Engine::Ref<MenuCreatCoinGemHandle> menuCreatCoinGemHandle;  // its width is the screen width for scrolling
    Engine::Ref<UserInfoUi> userInfo;                            // the top bar, with the lives button
    Engine::Ref<Engine::CanvasScaler> mainMenuCanvasScaler;      // the road is made under its object
    VeloraModule::DataStorage::ArrayObjectData countryMenus;     // the road templates, at ECountry - 1
    ENGINE_FIELDS(RealMenuController, menuCreatCoinGemHandle, userInfo, mainMenuCanvasScaler, countryMenus)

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
    bool upgradedItem = false;  // a level was bought on the open upgrade board; its close reads and clears it

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Once the country's data are loaded (and two frames on), the current country's road from its
    // template under the menu canvas. A country without a template gets no road (logged); the countries
    // that come in bundles come with the bundles.
    Engine::Task<> LoadCountryMenu();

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
};
