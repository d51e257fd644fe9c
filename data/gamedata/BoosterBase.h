/*
 * One row of booster data, compared by value and bound to JSON through its field list.
 */
#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

struct BoosterBase {
    int id = 0;
    // Held as text, so reading does not check the name.
    std::string boosterType;  // EBooster name
    int levelUnlock = 0;
    std::string description;  // localisation key

    bool operator==(const BoosterBase&) const = default;
    ENGINE_FIELDS(BoosterBase, id, boosterType, levelUnlock, description)
};

}  // namespace Panterra::GameData
