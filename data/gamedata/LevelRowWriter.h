#pragma once
// Writes a country's game data (the CountryData JSON that gamedata_pack packs) from per-truck parameters,
// so that the hand work stays in a short sheet: each truck's items, dishes, rewards and a level plan.
//
// The plan gives each level a token "<kind><goal>[<sub-goal>]": kind C (Customer) or T (Time), goal
// $ (Coin), L (Like) or D (Dish), sub-goal b (Burn), t (Trash), l (Leave) or - (none). Levels the plan
// does not name take their token from the truck's cycles. Every other number (targets, attempts,
// patience, order weights, upgrade tables, the bonus level) follows from the truck's position in the
// country and the level's place in the truck, so a retuned formula rewrites every level at once.
#include <string>
#include <string_view>

namespace Panterra::GameData {

// The CountryData JSON, indented. A FieldError naming `asset` for parameters that cannot be read
// (a missing key, an unknown goal letter, a dish that names a food the truck does not have).
std::string WriteCountryRows(std::string_view trucksJson, std::string_view asset);

}  // namespace Panterra::GameData
