#pragma once
// The progress record a country gets on the player's first visit, built by whatever takes the player into a
// country for the first time (the world map's country buttons, the next-world buttons, a level started
// from the command line).
#include <optional>

#include "data/gamedata/ECountry.h"
#include "data/userdata/Country.h"

namespace Panterra::UserData {

// The first-visit record of a country with game data (Paris, Japan, Italy): its id and name, its three
// restaurants in order (the first "Current", the others "Locked", no levels), the first restaurant current,
// map levels 1; every other field keeps the record's default. None for New York (its record is made at
// registration) and for the countries without game data (Brazil, Russia, Australia).
std::optional<Country> FirstVisitCountry(GameData::ECountry country);

// The saved record of the country, or its first-visit record when none is saved; none when the country has
// neither. The saved data are not changed.
std::optional<Country> CountryForVisit(GameData::ECountry country);

}  // namespace Panterra::UserData
