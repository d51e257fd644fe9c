#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

// A cookable food's state; the names are also the types of the food-state messages.
ENGINE_ENUM(EFoodState, int, (Fresh, 0), (Cooking, 1), (Cooked, 2), (Burning, 3), (Burned, 4), (Done, 5))

}  // namespace Panterra::GameData
