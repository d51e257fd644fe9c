#pragma once
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "level/records/LevelMission.h"

namespace Panterra::GameData {

struct LevelData {
    int level = 0;                           // map level number; 0 for a bonus level
    std::vector<LevelMission> levelMission;  // index 0 Easy, 1 Normal, 2 Hard
    LevelMission extraShiftMission;

    // The EStateLevel value (3 + tier index) of the first tier that rewards a ticket, or -1.
    int GetStateContainTicket() const;
    // The same for a level that may be missing.
    static int GetStateContainTicket(const LevelData* level);

    bool operator==(const LevelData&) const = default;
    ENGINE_FIELDS(LevelData, level, levelMission, extraShiftMission)
};

}  // namespace Panterra::GameData
