/*
 * A data asset that lists country and sprite name pairs, written inline or shared by asset key.
 */
#pragma once
#include <vector>

#include "data/gamedata/CountrySptireModel.h"
#include "data/gamedata/DataAsset.h"

namespace VeloraModule::DataStorage {

// One picture per country.
struct CountrySpriteData : DataAsset {
    std::vector<CountrySptireModel> data;

    bool operator==(const CountrySpriteData&) const = default;
    ENGINE_FIELDS(CountrySpriteData, data)
};

}  // namespace VeloraModule::DataStorage
