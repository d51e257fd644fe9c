#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::UserData {

// Values a level run hands back to the map, saved under "UserTemp".
struct UserTemp {
    std::int64_t secondaryCurrency = 0;  // coins
    std::int64_t primaryCurrency = 0;    // gems
    int ticket = 0;
    std::vector<int> previousGameState;
    std::int64_t exps = 0;
    bool isUnlockNextLevel = false;
    std::string bonusLevelRestaurantLastPlayed;  // ERestaurant name
    std::int64_t bonusLevelSecondaryCurrency = 0;

    bool operator==(const UserTemp&) const = default;
    ENGINE_FIELDS(UserTemp, secondaryCurrency, primaryCurrency, ticket, previousGameState, exps, isUnlockNextLevel,
                  bonusLevelRestaurantLastPlayed, bonusLevelSecondaryCurrency)
};

}  // namespace Panterra::UserData
