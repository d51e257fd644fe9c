#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// A character reward on the road map.
struct RewardUnlockMapLevelData {
    int id = 0;
    int levelUnlock = 0;
    int number = 0;
    std::string type;  // EBooster name

    bool operator==(const RewardUnlockMapLevelData&) const = default;
    ENGINE_FIELDS(RewardUnlockMapLevelData, id, levelUnlock, number, type)
};

}  // namespace Panterra::GameData
