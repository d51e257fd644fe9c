#pragma once
// Sits on a restaurant's upgrade board: Initialized reads the board's items in order, tags the one worth
// buying next and registers it in the long-lived table (in place of the last board's), where the items
// find it after a purchase.
#include <vector>

#include "engine/core/GameObject.h"

class UpgradeItemBase;
class RealMenuController;
class PopupController;

class RestaurantUpgradeController : public Engine::Component {
public:
    std::vector<Engine::Ref<UpgradeItemBase>> items;  // in board order
    ENGINE_FIELDS(RestaurantUpgradeController, items)

    Engine::Ref<RealMenuController> menuController;  // none in a level or the stand-in menu
    Engine::Ref<PopupController> popupController;
    int initializations = 0;  // how often the upgrade screen readied this board

    virtual void Initialized();
    // Tags the item to buy next: among the owned, affordable items below their top level, the highest
    // recommend level not above the map level, then the lowest priority, then board order. Tags are only
    // switched on here.
    void SelectRecommendItem();
    void RefreshRecommendTag() { SelectRecommendItem(); }
    void OnDestroy() override;
};
