#pragma once
// The menu scene's controller, found in the long-lived table while the menu scene is up. Its slots hold the
// map's kept popups: each stays empty until the popup controller first builds it, and reads empty again
// once its popup is destroyed (with the menu scene at the latest).
#include <functional>

#include "engine/core/GameObject.h"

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

class RealMenuController : public Engine::Component {
public:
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

    void Awake() override;
    void OnDestroy() override;

    // The lose popup's way to the upgrade board: logs "Upgrade!!!" (at the error level, as the map has
    // always done) and runs callBack.
    void CallbackToUpgrade(std::function<void()> callBack);
};
