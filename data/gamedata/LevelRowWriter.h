#pragma once
// Writes a country's game data (the CountryData JSON that gamedata_pack packs) from per-truck parameters,
// so that the hand work stays in a short sheet: each truck's items, dishes, rewards and a level plan.
//
// The plan gives each level a token "<kind><goal>[<sub-goal>]": kind C (Customer) or T (Time), goal
// $ (Coin), L (Like) or D (Dish), sub-goal b (Burn), t (Trash), l (Leave) or - (none). Levels the plan
// does not name take their token from the truck's cycles. Every other number (targets, attempts,
// patience, order weights, upgrade tables, the bonus level) follows from the truck's position in the
// country and the level's place in the truck, so a retuned formula rewrites every level at once.
//
// A machine's `kind` gives its slots and times per upgrade step: "plate", "fryer" and "oven" (cook and
// burn), "drink", "cooler" (never burns) or "batch" (a click or self-refilling station). Any item may set
// its own "slot", "timeCook" or "timeBurn" (one number, or three), and "sisterOf" a leader of the same
// restaurant whose upgrade table it copies (it follows the leader's upgrades in play).
#include <string>
#include <string_view>

namespace Panterra::GameData {

// The CountryData JSON, indented. A FieldError naming `asset` for parameters that cannot be read
// (a missing key, an unknown goal letter, a dish that names a food the truck does not have).
std::string WriteCountryRows(std::string_view trucksJson, std::string_view asset);

}  // namespace Panterra::GameData
