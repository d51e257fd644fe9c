#pragma once
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// One level of the cupcake building.
struct CupcakeData {
    int level = 0;
    int maxCupcake = 0;
    int gemUpgrade = 0;  // diamonds to reach this level

    bool operator==(const CupcakeData&) const = default;
    ENGINE_FIELDS(CupcakeData, level, maxCupcake, gemUpgrade)
};

}  // namespace Panterra::GameData
