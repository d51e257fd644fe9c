#pragma once
#include <string>

#include "data/gamedata/DataAsset.h"

namespace VeloraModule::DataStorage {

// One JSON array kept as text (read it through JsonHelper::FixJson and JsonHelper::FromJson).
struct StringData : DataAsset {
    std::string data;

    bool operator==(const StringData&) const = default;
    ENGINE_FIELDS(StringData, data)
};

}  // namespace VeloraModule::DataStorage
