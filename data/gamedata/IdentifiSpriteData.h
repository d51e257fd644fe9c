/*
 * A data asset whose entries each tie one id to a list of sprite names, written inline or shared
 * by key.
 */
#pragma once
#include <vector>

#include "data/gamedata/DataAsset.h"
#include "data/gamedata/IntSpriteSerialize.h"

// Pictures by identifier, for the upgrade items.
struct IdentifiSpriteData : VeloraModule::DataStorage::DataAsset {
    std::vector<Panterra::GameData::IntSpriteSerialize> data;

    bool operator==(const IdentifiSpriteData&) const = default;
    ENGINE_FIELDS(IdentifiSpriteData, data)
};
