#pragma once
#include "engine/base/Enum.h"

// Whether the spawner may schedule customers; tutorials hold it back with CannotSpawn.
ENGINE_ENUM(ECustomerControllerSpawnState, int, (CanSpawn, 1), (CannotSpawn, 2))
