#pragma once
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// A gift paid for watching a video: the values of "FREE_COIN_UPGRADE" and "FREE_DIAMOND_SHOP".
struct FreeRewardAds {
    int minValue = 0;
    int maxValue = 0;  // exclusive
    int time = 0;      // claims allowed per day
    int total = 0;     // amount allowed per day

    bool operator==(const FreeRewardAds&) const = default;
    ENGINE_FIELDS(FreeRewardAds, minValue, maxValue, time, total)
};
