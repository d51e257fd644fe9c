#pragma once
// The --level start, beside the command line: a level of the current country started straight away
// through the level starter, in the restaurant's own country (made current before the start-up loads
// the country's data). It opens the player's road up to the level it starts (the playable limit
// and the revealed end), since a level further on needs the foods and machines of that progress.
#include <string>
#include <vector>

namespace Panterra::GameData {
struct LevelData;
struct RestaurantData;
}  // namespace Panterra::GameData

namespace Panterra::App::LevelOption {

// The country whose road holds the restaurant (an ERestaurant name), or "" for no restaurant; --level
// opens that country.
std::string CountryOf(const std::string& restaurant);
// Makes the restaurant's country the current one, giving a player without a record for it the
// first-visit record. Does nothing for a name that is no restaurant (the start then names the error).
void EnterCountryOf(const std::string& restaurant);
// Starts that level of the loaded country's data. False, with `why` as one line, when the country
// has no such restaurant, the restaurant no such level, or the starter refuses it (no life left).
bool StartLevel(const std::string& restaurant, int level, std::string& why);
// That level of that restaurant among `restaurants`, or null with `why` as one line.
const Panterra::GameData::LevelData* FindLevel(const std::vector<Panterra::GameData::RestaurantData>& restaurants,
                                               const std::string& restaurant, int level, std::string& why);

}  // namespace Panterra::App::LevelOption
