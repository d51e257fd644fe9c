#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

// Primary is diamonds, Secondary the coins of the current country.
ENGINE_ENUM(ECurrency, int, (Primary, 0), (Secondary, 1))

}  // namespace Panterra::GameData
