/*
 * A tap checks the lives first and then hands over to StartLevel, which finds the level in the
 * loaded country's data, raises the player's progress to it and calls the level starter. FindLevel
 * and StartLevel report a failure through `why`, and the tap logs it.
 */
#include "app/MenuLevelButton.h"

#include "data/MenuController.h"
#include "data/gamedata/ERestaurant.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "level/LevelStarter.h"
#include "retention/LivesManager.h"

ENGINE_COMPONENT(MenuLevelButton)

namespace GD = Panterra::GameData;

void MenuLevelButton::TaskOnRelease() {
    // No life: the way to more lives instead of a level that cannot start.
    if (auto* lives = FindService<Quillmoor::Common::LivesManager>();
        lives && lives->lives <= 0 && !lives->HasInfiniteLives()) {
        Engine::Log("menu: no life left for level " + std::to_string(level) + "; the get-more-lives popup opens");
        // The popup's callback can run after this tap has returned, so it holds a Ref and tests it
        // again.
        Engine::Ref<PopupController> popups = FindService<PopupController>();
        lives->ShowGetMoreLive([popups] {
            if (popups) popups->ResetPopup();
        });
        return;
    }
    std::string why;
    if (!StartLevel(restaurant, level, why)) Engine::LogError("menu: " + why);
}

const GD::LevelData* MenuLevelButton::FindLevel(const std::vector<GD::RestaurantData>& restaurants,
                                                const std::string& restaurant, int level, std::string& why) {
    const GD::RestaurantData* data = nullptr;
    for (const auto& r : restaurants)
        if (r.type == restaurant) data = &r;
    // The name must also parse as an ERestaurant, because StartLevel dereferences that parse
    // without a test of its own.
    if (!data || !Engine::EnumParse<GD::ERestaurant>(restaurant)) {
        std::string known;
        for (const auto& r : restaurants) known += (known.empty() ? "" : ", ") + r.type;
        why = "no restaurant '" + restaurant + "' in this country (it has " + known + ")";
        return nullptr;
    }
    for (const auto& l : data->levels)
        if (l.level == level) return &l;
    why = restaurant + " has no level " + std::to_string(level) + " (its levels are " +
          std::to_string(data->startLevel) + " to " + std::to_string(data->endLevel) + ")";
    return nullptr;
}

bool MenuLevelButton::StartLevel(const std::string& restaurant, int level, std::string& why) {
    auto* menu = FindService<Panterra::Controller::MenuController>();
    if (!menu || !menu->IsDataLoaded()) {
        why = "the country's data are not loaded";
        return false;
    }
    // The pointer leads into the menu's own restaurantDatas, so it holds only as long as that list
    // is left alone.
    const GD::LevelData* l = FindLevel(menu->restaurantDatas, restaurant, level, why);
    if (!l) return false;
    // The level's foods and machines are those of the player's progress: a level further on gets the
    // road opened up to it, else its customers would have nothing to order.
    if (UserDatabaseController::UserAssetMaxMapLevel() < level) UserDatabaseController::SetNextLevelMap(level);
    // Progress is only raised here: with 12 unlocked, level 8 changes nothing and level 15 writes
    // 15. Both writes come before the starter is asked, so they stay even when it refuses.
    if (UserDatabaseController::UserAssetCurrentMapLevelUnlock() < level)
        UserDatabaseController::SetUserAssetCurrentMapLevelUnlock(level);
    if (LevelStarter::StartLevel(*Engine::EnumParse<GD::ERestaurant>(restaurant), *l)) return true;
    why = "level " + std::to_string(level) + " of " + restaurant + " cannot start now (see the log)";
    return false;
}
