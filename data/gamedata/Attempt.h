#pragma once
#include <vector>

#include "data/gamedata/Int2Serialize.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// The customer flow of one attempt at a tier; the attempt played follows the level's losing streak.
struct Attempt {
    std::vector<Int2Serialize> foodOrder;     // product id -> weight
    std::vector<Int2Serialize> dishPerOrder;  // dishes in one order -> weight
    float customerFillingTime = 0;            // seconds between customers after the first round
    int customerMax = 0;                      // customers standing at once

    bool operator==(const Attempt&) const = default;
    ENGINE_FIELDS(Attempt, foodOrder, dishPerOrder, customerFillingTime, customerMax)
};

}  // namespace Panterra::GameData
