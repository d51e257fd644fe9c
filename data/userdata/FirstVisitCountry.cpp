/*
 * Gives the progress record to use when the player enters a country. CountryForVisit asks the user
 * database first and, when nothing is saved, falls back to FirstVisitCountry, which fills a new
 * record from a fixed row of three restaurants. Both return copies, so storing a new record is
 * left to the caller.
 */
#include "data/userdata/FirstVisitCountry.h"

#include <array>

#include "data/gamedata/ERestaurant.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"

namespace Panterra::UserData {

namespace {

using GameData::ECountry;
using GameData::ERestaurant;

std::optional<std::array<ERestaurant, 3>> RestaurantsOf(ECountry country) {
    switch (country) {
        case ECountry::Paris:
            return std::array{ERestaurant::PatisserieTruck, ERestaurant::Cafe, ERestaurant::FineDining};
        case ECountry::Japan: return std::array{ERestaurant::SushiBar, ERestaurant::Bento, ERestaurant::Seafood};
        case ECountry::Italy: return std::array{ERestaurant::Pizzeria, ERestaurant::Caffe, ERestaurant::Ristorante};
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<Country> FirstVisitCountry(ECountry country) {
    const auto restaurants = RestaurantsOf(country);
    if (!restaurants) return std::nullopt;
    Country record;
    // The same cast gives the id that CountryForVisit looks up, so a record stored with this id is
    // found on the next visit.
    record.id = static_cast<int>(country);
    record.countryName = Engine::EnumName(country);
    for (std::size_t i = 0; i < restaurants->size(); ++i) {
        Restaurant r(Engine::EnumName((*restaurants)[i]));
        r.id = static_cast<int>((*restaurants)[i]);
        r.state = i == 0 ? "Current" : "Locked";
        record.restaurants.push_back(std::move(r));
    }
    record.currentMapLevel = 1;
    record.nextMapLevel = 1;
    // Read after the loop, when the list holds its three entries; the front one is the one marked
    // "Current".
    record.currentRestaurant = record.restaurants.front().name;
    return record;
}

std::optional<Country> CountryForVisit(ECountry country) {
    if (const Country* saved = UserDatabaseController::GetCountryDataByID(static_cast<int>(country))) return *saved;
    return FirstVisitCountry(country);
}

}  // namespace Panterra::UserData
