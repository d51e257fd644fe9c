#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

// Value minus 1 indexes the booster pictures.
ENGINE_ENUM(EBooster, int, (AvoidBurn, 1), (Lollipop, 2), (Cupcake, 3), (DoubleCoin, 4), (InstantCook, 5), (Helper, 6),
            (FreezeCombo, 7), (BonusTime, 8), (BonusCustomer, 9), (SecondChance, 10), (InfinityLive, 11))

}  // namespace Panterra::GameData
