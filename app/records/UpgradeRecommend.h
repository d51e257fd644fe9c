#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// One upgrade recommendation row, applied over a restaurant's upgrade tables.
struct UpgradeRecommend {
    int ID = 0;                // the food's or machine's id
    std::string type;          // "food" or "machine"
    int upgrade_level = 0;     // upgrade index, counted from 0
    int recommenPriority = 0;  // 0 leaves the entry as it is
    int UpgradePrice = 0;

    bool operator==(const UpgradeRecommend&) const = default;
    ENGINE_FIELDS(UpgradeRecommend, ID, type, upgrade_level, recommenPriority, UpgradePrice)
};
