#pragma once
#include "engine/base/Enum.h"

// A step of the combo meter.
ENGINE_ENUM(ECombo, int, (None, 0), (OutCombo1, 1), (OutCombo2, 2), (Combo1, 3), (Combo2, 4), (Combo3, 5))
