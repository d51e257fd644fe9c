/*
 * Four progress states from 1, without the mission tiers of EStateLevel.
 */
#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

ENGINE_ENUM(EState, int, (Locked, 1), (Current, 2), (Pass, 3), (Clear, 4))

}  // namespace Panterra::GameData
