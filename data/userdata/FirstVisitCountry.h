#pragma once
// The progress record a country gets on the player's first visit (a world-map tap, a --level start in
// it): its three restaurants in place order, the first current and the others locked, on map level 1.
// Every other field keeps the record's defaults.
#include <string>
#include <string_view>

#include "data/gamedata/ECountry.h"
#include "data/userdata/Country.h"

namespace Panterra::UserData {

// The first-visit record of `country`. A country without restaurants of its own (Brazil, Russia,
// Australia) gets Paris's layout, as their world-map buttons build it.
Country FirstVisitCountry(Panterra::GameData::ECountry country);
// The country whose road holds the restaurant (an ERestaurant name): "NewYork", "Paris", "Japan",
// "Italy"; "" for a name that is no restaurant.
std::string CountryOfRestaurant(std::string_view restaurant);

}  // namespace Panterra::UserData
