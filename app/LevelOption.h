#pragma once
// The --level start, beside the command line: a level of the current country started straight away
// through the level starter. It opens the player's road up to the level it starts (the playable limit
// and the revealed end), since a level further on needs the foods and machines of that progress.
#include <string>
#include <vector>

namespace Panterra::GameData {
struct LevelData;
struct RestaurantData;
}  // namespace Panterra::GameData

namespace Panterra::App::LevelOption {

// Starts that level of the loaded country's data. False, with `why` as one line, when the country
// has no such restaurant, the restaurant no such level, or the starter refuses it (no life left).
bool StartLevel(const std::string& restaurant, int level, std::string& why);
// That level of that restaurant among `restaurants`, or null with `why` as one line.
const Panterra::GameData::LevelData* FindLevel(const std::vector<Panterra::GameData::RestaurantData>& restaurants,
                                               const std::string& restaurant, int level, std::string& why);

}  // namespace Panterra::App::LevelOption
