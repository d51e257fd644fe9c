#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

// The three mission tiers are consecutive: tier index i (0 Easy, 1 Normal, 2 Hard) is state 3 + i.
ENGINE_ENUM(EStateLevel, int, (Locked, 1), (Current, 2), (Easy, 3), (Normal, 4), (Hard, 5), (Clear, 6))

}  // namespace Panterra::GameData
