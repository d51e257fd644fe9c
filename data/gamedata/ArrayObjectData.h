#pragma once
#include <vector>

#include "data/gamedata/DataAsset.h"
#include "engine/core/GameObject.h"

namespace VeloraModule::DataStorage {

// Object templates, such as the country maps.
struct ArrayObjectData : DataAsset {
    std::vector<Engine::Prefab> data;

    bool operator==(const ArrayObjectData&) const = default;
    ENGINE_FIELDS(ArrayObjectData, data)
};

}  // namespace VeloraModule::DataStorage
