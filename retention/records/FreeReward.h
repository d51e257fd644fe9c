#pragma once
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// The value of "FREE_DIAMOND".
struct FreeReward {
    int time = 0;  // free-diamond videos allowed per day
    int minValue = 0;
    int maxValue = 0;

    bool operator==(const FreeReward&) const = default;
    ENGINE_FIELDS(FreeReward, time, minValue, maxValue)
};
