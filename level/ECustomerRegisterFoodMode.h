#pragma once
#include "engine/base/Enum.h"

// How a customer's order is made: drawn by weight, or read from the designed-order table.
ENGINE_ENUM(ECustomerRegisterFoodMode, int, (Auto, 0), (Designed, 1))
