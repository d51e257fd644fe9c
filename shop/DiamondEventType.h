#pragma once
#include "engine/base/Enum.h"

namespace Panterra::Shop {

// The running diamond sale event; read when a diamond pack is bought and when the shop shows its prices.
ENGINE_ENUM(DiamondEventType, int, (None, -1), (HalfPrice, 0), (DoubleValue, 1))

}  // namespace Panterra::Shop
