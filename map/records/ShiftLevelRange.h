#pragma once
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// A range of a restaurant's map levels that carries an extra-shift level.
struct ShiftLevelRange {
    int minLevel = 0;
    int maxLevel = 0;

    bool operator==(const ShiftLevelRange&) const = default;
    ENGINE_FIELDS(ShiftLevelRange, minLevel, maxLevel)
};

}  // namespace Panterra::GameData
