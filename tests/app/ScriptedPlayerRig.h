#pragma once
// The scripted player on a country's real restaurants (New York's trucks unless a country is named): the
// level kit's world with the shipped restaurant scenes and the real country data, the player's progress and upgrades
// set through the data facade, a level started as the road map starts it, and the scripted player at the controls.
#include <string>
#include <vector>

#include "app/RestaurantScenes.h"
#include "app/ScriptedPlayer.h"
#include "data/userdata/FirstVisitCountry.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"
#include "level/LevelStarter.h"
#include "tests/level/kit/LevelKit.h"

namespace PlayerKit {

namespace GD = Panterra::GameData;
using LevelKit::LevelRig;
using Panterra::App::ScriptedPlayer;
using Panterra::UserData::UserDatabaseController;

// The first level of each truck (or restaurant) of a country.
struct Truck {
    GD::ERestaurant restaurant;
    int firstLevel;
};
inline const std::vector<Truck>& Trucks(const std::string& country = "NewYork") {
    static const std::vector<Truck> trucks{{GD::ERestaurant::DonutTruck, 1},
                                           {GD::ERestaurant::BurgerTruck, 11},
                                           {GD::ERestaurant::BreakfastDinnerTruck, 32},
                                           {GD::ERestaurant::SteakGrillTruck, 71}};
    static const std::vector<Truck> paris{
        {GD::ERestaurant::PatisserieTruck, 1}, {GD::ERestaurant::Cafe, 41}, {GD::ERestaurant::FineDining, 81}};
    if (country == "Paris") return paris;
    if (country != "NewYork") throw std::invalid_argument("no rig for the country " + country);
    return trucks;
}

struct TruckRig {
    LevelRig kit;
    ScriptedPlayer* player = nullptr;
    bool dataLoaded = false;

    // The real country data loaded, the shipped kitchens in place of the kit's own. Another country than
    // New York becomes current first, with its first-visit record.
    explicit TruckRig(const std::string& country = "NewYork") {
        Panterra::App::RestaurantScenes::Register();
        if (country != UserDatabaseController::kFirstCountryName) {
            const auto id = Engine::EnumParse<GD::ECountry>(country);
            if (!id) throw std::invalid_argument("no country " + country);
            const auto record = Panterra::UserData::FirstVisitCountry(*id);
            if (!record) throw std::invalid_argument("no first-visit record of " + country);
            UserDatabaseController::SetUserCountryStateByData(*record);
        }
        kit.menu->InitializeDataLevel();
        dataLoaded = kit.world.RunUntil([&] { return kit.menu->IsDataLoaded(); }, 5);
    }

    // The road map's progress reaching `level`, as a player who has won every level before it.
    static void Reach(int level) {
        UserDatabaseController::SetNextLevelMap(level);
        UserDatabaseController::SetUserAssetCurrentMapLevelUnlock(level);
        UserDatabaseController::SetUserAssetCurrentMapLevel(level);
    }

    // Every food and machine of the restaurant that `level` has reached, owned at `upgrade`.
    void Upgrade(GD::ERestaurant restaurant, int level, int upgrade) {
        const GD::RestaurantData& r = Data(restaurant);
        for (const auto& f : r.foodData)
            if (f.levelUnlock <= level) UserDatabaseController::SetUserAssetFood(f.type, upgrade);
        for (const auto& m : r.machineData)
            if (m.levelUnlock <= level) UserDatabaseController::SetUserAssetMachine(m.type, upgrade);
    }

    GD::RestaurantData& Data(GD::ERestaurant restaurant) {
        const std::string name(Engine::EnumName(restaurant));
        for (auto& r : kit.menu->restaurantDatas)
            if (r.type == name) return r;
        throw std::invalid_argument("no restaurant " + name);
    }
    GD::LevelData& LevelData(GD::ERestaurant restaurant, int level) {
        for (auto& l : Data(restaurant).levels)
            if (l.level == level) return l;
        throw std::invalid_argument("no level " + std::to_string(level));
    }

    // The restaurant's saved record, as the road map leaves it once the restaurant is open: the results of
    // its levels are written to it by its id.
    static void Open(GD::ERestaurant restaurant) {
        const std::string name(Engine::EnumName(restaurant));
        UserDatabaseController::SetUserAssetCurrentRestaurant(name);
        for (auto& r : UserDatabaseController::UserCountryRestaurantData())
            if (r.name == name) r.id = static_cast<int>(restaurant);
    }

    // Starts the level from the road map and hands it to a new scripted player; false when it never runs.
    bool Play(GD::ERestaurant restaurant, int level, ScriptedPlayer::Settings settings = {}) {
        if (!dataLoaded) return false;
        Reach(level);
        Open(restaurant);
        if (!LevelStarter::StartLevel(restaurant, LevelData(restaurant, level))) return false;
        // The level's data are fitted on the loader's worker, a thread of its own: give it frames enough.
        if (!kit.RunUntilPlaying(600)) return false;
        player = ScriptedPlayer::Create(settings);
        return true;
    }

    // Runs until the level has ended (its win or lose popup shows); false after `seconds`.
    bool PlayToTheEnd(float seconds = 400) {
        return kit.world.RunUntil([&] { return player->outcome().ended; }, seconds);
    }

    // The player's record of a level of the restaurant.
    static const RestaurantLevel* Record(GD::ERestaurant restaurant, int level) {
        for (auto& r : UserDatabaseController::UserCountryRestaurantData())
            if (r.id == static_cast<int>(restaurant))
                for (const auto& l : r.levels)
                    if (l.id == level) return &l;
        return nullptr;
    }
};

}  // namespace PlayerKit
