#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// Built by the pre-level and lose popups from a food's or machine's upgrade table, never read from data.
struct ItemRecommendPriority {
    std::string itemName;
    int currentLevel = 0;
    int priceUpgrade = 0;  // price of the next level
    int recommendPriority = 0;
    int recommendLevel = 0;  // that step's recommended map level

    bool operator==(const ItemRecommendPriority&) const = default;
    ENGINE_FIELDS(ItemRecommendPriority, itemName, currentLevel, priceUpgrade, recommendPriority, recommendLevel)
};
