#pragma once
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "retention/records/DailyGiftData.h"

// The online-time reward schedule (not the saved online-reward record of the player).
namespace RewardOnline {

struct RewardData {
    int coin = 0;
    int gem = 0;
    std::vector<Daily::BoosterDailyGift> booster;

    bool operator==(const RewardData&) const = default;
    ENGINE_FIELDS(RewardData, coin, gem, booster)
};

// One step: reached after `time` minutes of play today.
struct RewardOnlineData {
    int time = 0;
    RewardData reward;

    bool operator==(const RewardOnlineData&) const = default;
    ENGINE_FIELDS(RewardOnlineData, time, reward)
};

}  // namespace RewardOnline
