#include "app/MenuLevelButton.h"

#include "data/MenuController.h"
#include "data/gamedata/ERestaurant.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "level/LevelStarter.h"

ENGINE_COMPONENT(MenuLevelButton)

namespace GD = Panterra::GameData;

void MenuLevelButton::TaskOnRelease() {
    std::string why;
    if (!StartLevel(restaurant, level, why)) Engine::LogError("menu: " + why);
}

bool MenuLevelButton::StartLevel(const std::string& restaurant, int level, std::string& why) {
    auto* menu = FindService<Panterra::Controller::MenuController>();
    if (!menu || !menu->IsDataLoaded()) {
        why = "the country's data are not loaded";
        return false;
    }
    const GD::RestaurantData* data = menu->FindRestaurant(restaurant);
    const auto kind = Engine::EnumParse<GD::ERestaurant>(restaurant);
    if (!data || !kind) {
        std::string known;
        for (const auto& r : menu->restaurantDatas) known += (known.empty() ? "" : ", ") + r.type;
        why = "no restaurant '" + restaurant + "' in this country (it has " + known + ")";
        return false;
    }
    for (const auto& l : data->levels) {
        if (l.level != level) continue;
        // The level's foods and machines are those of the player's progress: a level further on gets
        // the road opened up to it, else its customers would have nothing to order.
        if (UserDatabaseController::UserAssetMaxMapLevel() < level) UserDatabaseController::SetNextLevelMap(level);
        if (UserDatabaseController::UserAssetCurrentMapLevelUnlock() < level)
            UserDatabaseController::SetUserAssetCurrentMapLevelUnlock(level);
        if (LevelStarter::StartLevel(*kind, l)) return true;
        why = "level " + std::to_string(level) + " of " + restaurant + " cannot start now (see the log)";
        return false;
    }
    why = restaurant + " has no level " + std::to_string(level) + " (its levels are " +
          std::to_string(data->startLevel) + " to " + std::to_string(data->endLevel) + ")";
    return false;
}
