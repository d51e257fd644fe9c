#pragma once
#include "engine/base/Enum.h"

// The side a customer comes from or leaves to; the value is the sign of x on that side.
ENGINE_ENUM(EDirection, int, (Left, -1), (Right, 1))
