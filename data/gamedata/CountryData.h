#pragma once
#include <string>
#include <vector>

#include "data/gamedata/RestaurantData.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// One country's game data. Remote overrides address the restaurants by position, counted from 1.
struct CountryData {
    std::vector<RestaurantData> restaurantsData;
    std::string tooltipLevel;  // comma-separated map level numbers

    bool operator==(const CountryData&) const = default;
    ENGINE_FIELDS(CountryData, restaurantsData, tooltipLevel)
};

}  // namespace Panterra::GameData
