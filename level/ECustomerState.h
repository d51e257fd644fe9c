/*
 * Stages of a customer's visit; no stage has the value 0.
 */
#pragma once
#include "engine/base/Enum.h"

ENGINE_ENUM(ECustomerState, int, (NONE, -1), (GoToPosition, 1), (Standing, 2), (Leave, 3))
