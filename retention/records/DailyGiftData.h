#pragma once
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// The weekly daily-gift table (not the saved daily-gift state of the player).
namespace Daily {

struct BoosterDailyGift {
    std::string boosterName;  // EBooster name; "InfinityLive" for minutes of infinite lives
    int boosterValue = 0;

    bool operator==(const BoosterDailyGift&) const = default;
    ENGINE_FIELDS(BoosterDailyGift, boosterName, boosterValue)
};

// One day's gift.
struct DailyGiftData {
    int coin = 0;
    int gem = 0;
    std::vector<BoosterDailyGift> booster;  // up to two

    bool operator==(const DailyGiftData&) const = default;
    ENGINE_FIELDS(DailyGiftData, coin, gem, booster)
};

struct WeeklyGift {
    std::vector<DailyGiftData> day;  // seven days

    bool operator==(const WeeklyGift&) const = default;
    ENGINE_FIELDS(WeeklyGift, day)
};

}  // namespace Daily
