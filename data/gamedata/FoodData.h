#pragma once
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// One upgrade level of a food (not the upgrade button of the upgrade screen).
struct UpgradeFood {
    int price = 0;  // price of reaching this level
    int profit = 0;
    int recommendPriority = 0;
    int recommendLevel = 0;  // map level from which this step is recommended

    bool operator==(const UpgradeFood&) const = default;
    ENGINE_FIELDS(UpgradeFood, price, profit, recommendPriority, recommendLevel)
};

struct FoodData {
    int id = 0;
    std::string name;
    int levelUnlock = 0;
    std::string type;                  // EFood name
    std::vector<UpgradeFood> upgrade;  // entry n-1 describes upgrade level n
    bool isEffect = false;

    bool operator==(const FoodData&) const = default;
    ENGINE_FIELDS(FoodData, id, name, levelUnlock, type, upgrade, isEffect)
};

}  // namespace Panterra::GameData
