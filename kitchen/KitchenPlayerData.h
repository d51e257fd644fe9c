#pragma once
// What the kitchen reads of the player: food and machine upgrade levels, the current restaurant, its saved
// levels and the highest reached map level. The kitchen only reads. Without a current player every answer
// is empty and the reason is logged.
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/StringIntSerialize.h"
#include "data/userdata/Country.h"

namespace Brasswick::Panterra::Core::PlayerData {

// The first entry of the player's food (machine) levels with that key.
std::optional<::Panterra::GameData::StringIntSerialize> FoodEntry(const std::string& food);
std::optional<::Panterra::GameData::StringIntSerialize> MachineEntry(const std::string& machine);
bool HasFood(const std::string& food);
bool HasMachine(const std::string& machine);
// An ERestaurant name, "" without one.
std::string CurrentRestaurant();
// The current country's saved restaurants.
std::vector<Restaurant> CountryRestaurants();
int MaxMapLevel();

}  // namespace Brasswick::Panterra::Core::PlayerData
