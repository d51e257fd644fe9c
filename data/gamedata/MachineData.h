#pragma once
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

struct MachineUpgrade {
    int price = 0;
    int slot = 0;        // trays in use at this level
    float timeCook = 0;  // seconds
    float timeBurn = 0;  // seconds
    int recommendPriority = 0;
    int levelRecommend = 0;

    bool operator==(const MachineUpgrade&) const = default;
    ENGINE_FIELDS(MachineUpgrade, price, slot, timeCook, timeBurn, recommendPriority, levelRecommend)
};

struct MachineData {
    int id = 0;
    std::string name;
    std::string type;  // EMachine name
    int levelUnlock = 0;
    std::vector<MachineUpgrade> upgrade;  // entry n-1 describes upgrade level n

    bool operator==(const MachineData&) const = default;
    ENGINE_FIELDS(MachineData, id, name, type, levelUnlock, upgrade)
};

}  // namespace Panterra::GameData
