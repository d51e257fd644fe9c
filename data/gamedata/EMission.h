#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

// Starts at 0: the value indexes the mission pictures.
ENGINE_ENUM(EMission, int, (Coin, 0), (Like, 1), (Dish, 2), (Time, 3), (Customer, 4), (Leave, 5), (Burn, 6), (Trash, 7),
            (Bonus, 8))

}  // namespace Panterra::GameData
