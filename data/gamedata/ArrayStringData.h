#pragma once
#include <string>
#include <vector>

#include "data/gamedata/DataAsset.h"

namespace VeloraModule::DataStorage {

// Lines of text, such as the loading tips.
struct ArrayStringData : DataAsset {
    std::vector<std::string> data;

    bool operator==(const ArrayStringData&) const = default;
    ENGINE_FIELDS(ArrayStringData, data)
};

}  // namespace VeloraModule::DataStorage
