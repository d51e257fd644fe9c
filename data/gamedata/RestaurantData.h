/*
 * Describes one restaurant in full: its level range, rewards, levels, and the foods, machines and
 * dishes they draw on. The parts refer to each other by value, dishes naming foods by type and
 * orders naming dishes by id, so a rename must be made on both sides.
 */
#pragma once
#include <string>
#include <vector>

#include "data/gamedata/FoodData.h"
#include "data/gamedata/LevelData.h"
#include "data/gamedata/MachineData.h"
#include "data/gamedata/ProductData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "map/records/ShiftLevelRange.h"

namespace Panterra::GameData {

struct RestaurantData {
    int id = 0;
    std::string name;
    std::string type;  // ERestaurant name
    int startLevel = 0;
    // Inclusive: levels 11 to 20 make ten levels.
    int endLevel = 0;
    int ticketRequire = 0;  // carried only; the road's gates have their own targets
    int coinPerLike = 0;
    int coinPerDish = 0;
    std::vector<StringIntSerialize> rewardRestaurant;
    std::vector<ShiftLevelRange> shiftLevelRange;
    std::vector<LevelData> levels;  // road order
    std::vector<FoodData> foodData;
    std::vector<MachineData> machineData;
    std::vector<ProductData> productData;
    // Kept out of `levels`; its own level number is 0.
    LevelData bonusLevel;

    bool operator==(const RestaurantData&) const = default;
    ENGINE_FIELDS(RestaurantData, id, name, type, startLevel, endLevel, ticketRequire, coinPerLike, coinPerDish,
                  rewardRestaurant, shiftLevelRange, levels, foodData, machineData, productData, bonusLevel)
};

}  // namespace Panterra::GameData
