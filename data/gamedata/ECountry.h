/*
 * Numbers the countries from 1, which leaves 0 for unset.
 */
#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

ENGINE_ENUM(ECountry, int, (NewYork, 1), (Paris, 2), (Japan, 3), (Italy, 4), (Brazil, 5), (Russia, 6), (Australia, 7))

}  // namespace Panterra::GameData
