#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// A new player's defaults. Only primaryCurrency and lives are used; registration sets the rest.
struct UserDefault {
    int primaryCurrency = 0;
    int secondaryCurrency = 0;
    int lives = 0;
    std::string currentRestaurant;
    int currentMapLevel = 0;
    int currentMapLevelUnlock = 0;
    int maxMapLevel = 0;
    std::string currentCountry;
    std::string maxCountry;

    bool operator==(const UserDefault&) const = default;
    ENGINE_FIELDS(UserDefault, primaryCurrency, secondaryCurrency, lives, currentRestaurant, currentMapLevel,
                  currentMapLevelUnlock, maxMapLevel, currentCountry, maxCountry)
};

}  // namespace Panterra::GameData
