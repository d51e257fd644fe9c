/*
 * Hands the menu and popup services to the upgrade items and marks one item as recommended.
 * Initialized looks up both services first, because the items receive them as plain pointers, then
 * picks the recommendation and registers the controller. OnDestroy removes that registration, so
 * the locator keeps no pointer to a destroyed controller.
 */
#include "app/RestaurantUpgradeController.h"

#include <algorithm>

#include "app/UpgradeItemBase.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "map/RealMenuController.h"

using Panterra::UserData::UserDatabaseController;

void RestaurantUpgradeController::Initialized() {
    ++initializations;
    menuController = FindService<RealMenuController>();
    popupController = FindService<PopupController>();
    for (auto& item : items)
        if (item) item->initialize(menuController.Get(), popupController.Get());
    SelectRecommendItem();
    ServiceLocator::Instance().Register<RestaurantUpgradeController>(this);
}

void RestaurantUpgradeController::SelectRecommendItem() {
    const std::int64_t coins = UserDatabaseController::UserAssetSecondaryCurrency();
    std::vector<UpgradeItemBase*> candidates;
    for (auto& item : items)
        if (item && item->IsUnlocked() && !item->IsMaxLevel() && item->CurrentPrice() <= coins)
            candidates.push_back(item.Get());
    // This order serves as the tie-break: the later sort by level is stable, so items of equal
    // level stay in order of priority, lowest number first.
    std::stable_sort(candidates.begin(), candidates.end(), [](const UpgradeItemBase* a, const UpgradeItemBase* b) {
        return a->GetRecommendPriority() < b->GetRecommendPriority();
    });
    const int mapLevel = UserDatabaseController::UserAssetCurrentMapLevel();
    // Drops items meant for later levels: at map level 4 an item with recommend level 5 goes and
    // one with 3 stays.
    std::erase_if(candidates, [mapLevel](const UpgradeItemBase* i) { return i->GetRecommendLevel() > mapLevel; });
    std::stable_sort(candidates.begin(), candidates.end(), [](const UpgradeItemBase* a, const UpgradeItemBase* b) {
        return a->GetRecommendLevel() > b->GetRecommendLevel();
    });
    // The front item has the highest remaining level and, among equals, the lowest priority
    // number: of level 5 with priority 2, level 5 with priority 1 and level 3 with priority 0, the
    // second wins. With no candidate no tag is switched on.
    if (!candidates.empty()) candidates.front()->SetRecommendTagActive(true);
}

void RestaurantUpgradeController::OnDestroy() { ServiceLocator::Instance().Remove<RestaurantUpgradeController>(this); }

ENGINE_COMPONENT(RestaurantUpgradeController)
