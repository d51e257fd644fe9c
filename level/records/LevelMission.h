#pragma once
#include <vector>

#include "data/gamedata/Attempt.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// One difficulty tier of a level.
struct LevelMission {
    std::vector<StringIntSerialize> mission;  // EMission name -> target
    std::vector<StringIntSerialize> reward;   // EReward name -> amount
    std::vector<Attempt> attempt;             // three, chosen by the losing streak
    float orderTimePool = 0;                  // a customer's full patience, seconds
    float orderTimeRecovery = 0;              // patience given back per served item, seconds

    bool operator==(const LevelMission&) const = default;
    ENGINE_FIELDS(LevelMission, mission, reward, attempt, orderTimePool, orderTimeRecovery)
};

}  // namespace Panterra::GameData
