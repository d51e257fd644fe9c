#pragma once
#include "engine/base/Enum.h"

// The animations of a customer skeleton; the animation played is the value's name.
ENGINE_ENUM(AnimationName, int, (idle, 1), (idle_order, 2), (sad, 3), (angry, 4), (happy, 5), (walk_happy, 6),
            (walk_sad, 7), (finish, 8))
