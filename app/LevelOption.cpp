/*
 * Starts a named level directly, in two stages with the country's data load between them.
 * EnterCountryOf maps the restaurant to its country and makes that country current; StartLevel
 * then looks the level up in the loaded data, raises the player's progress to it and hands it to
 * LevelStarter. StartLevel and FindLevel report a failure through `why`, which is left alone on
 * success.
 */
#include "app/LevelOption.h"

#include "data/MenuController.h"
#include "data/gamedata/ECountry.h"
#include "data/gamedata/ERestaurant.h"
#include "data/userdata/FirstVisitCountry.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "foundation/core/ServiceLocator.h"
#include "level/LevelStarter.h"

namespace Panterra::App::LevelOption {

namespace GD = Panterra::GameData;
using Panterra::UserData::UserDatabaseController;

const GD::LevelData* FindLevel(const std::vector<GD::RestaurantData>& restaurants, const std::string& restaurant,
                               int level, std::string& why) {
    // Points into the caller's vector, as does the returned level, so the result lasts only while
    // that vector is unchanged.
    const GD::RestaurantData* data = nullptr;
    for (const auto& r : restaurants)
        if (r.type == restaurant) data = &r;
    // The name must be an ERestaurant value as well as an entry in the data: StartLevel
    // dereferences the same parse without testing it again.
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

std::string CountryOf(const std::string& restaurant) {
    const auto kind = Engine::EnumParse<GD::ERestaurant>(restaurant);
    if (!kind) return "";
    // The restaurants of a country follow each other in ERestaurant order.
    const int value = static_cast<int>(*kind);
    // Each named restaurant is the last of its country, so the bounds must be tested in ascending
    // order; a value past Seafood falls through to Italy. A restaurant added to the enum has to go
    // inside its country's block.
    const GD::ECountry country = value <= static_cast<int>(GD::ERestaurant::SteakGrillTruck) ? GD::ECountry::NewYork
                                 : value <= static_cast<int>(GD::ERestaurant::FineDining)    ? GD::ECountry::Paris
                                 : value <= static_cast<int>(GD::ERestaurant::Seafood)       ? GD::ECountry::Japan
                                                                                             : GD::ECountry::Italy;
    return Engine::EnumName(country);
}

void EnterCountryOf(const std::string& restaurant) {
    const auto country = Engine::EnumParse<GD::ECountry>(CountryOf(restaurant));
    if (!country) return;
    // This lookup decides only whether the line is logged; the record itself comes from
    // CountryForVisit.
    if (!UserDatabaseController::GetCountryDataByID(static_cast<int>(*country)))
        Engine::Log("--level: " + Engine::EnumName(*country) + " gets its first-visit record");
    const auto record = Panterra::UserData::CountryForVisit(*country);
    if (!record) {
        Engine::LogWarning("--level: the player has no record of " + Engine::EnumName(*country));
        return;
    }
    UserDatabaseController::SetUserCountryStateByData(*record);
}

bool StartLevel(const std::string& restaurant, int level, std::string& why) {
    auto* menu = FindService<Panterra::Controller::MenuController>();
    // Does not wait for the data: a call made too early fails with a reason.
    if (!menu || !menu->IsDataLoaded()) {
        why = "the country's data are not loaded";
        return false;
    }
    const GD::LevelData* l = FindLevel(menu->restaurantDatas, restaurant, level, why);
    if (!l) return false;
    // Both limits are raised but never lowered: a player at 40 who starts level 55 moves to 55,
    // while starting level 12 changes nothing. They are raised before the starter is asked, so
    // they stay raised if it refuses.
    if (UserDatabaseController::UserAssetMaxMapLevel() < level) UserDatabaseController::SetNextLevelMap(level);
    if (UserDatabaseController::UserAssetCurrentMapLevelUnlock() < level)
        UserDatabaseController::SetUserAssetCurrentMapLevelUnlock(level);
    if (LevelStarter::StartLevel(*Engine::EnumParse<GD::ERestaurant>(restaurant), *l)) return true;
    why = "level " + std::to_string(level) + " of " + restaurant + " cannot start now (see the log)";
    return false;
}

}  // namespace Panterra::App::LevelOption
