#pragma once
#include <string>
#include <vector>

#include "data/gamedata/DataAsset.h"

namespace VeloraModule::DataStorage {

// Pictures indexed by an enum value, by sprite name.
struct ArraySpriteData : DataAsset {
    std::vector<std::string> data;

    bool operator==(const ArraySpriteData&) const = default;
    ENGINE_FIELDS(ArraySpriteData, data)
};

}  // namespace VeloraModule::DataStorage
