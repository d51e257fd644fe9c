#pragma once
#include "data/gamedata/DataAsset.h"

// An editor tool's asset; it carries nothing the game reads.
struct SpriteTextureSliceExporter : VeloraModule::DataStorage::DataAsset {
    bool operator==(const SpriteTextureSliceExporter&) const = default;
    ENGINE_FIELDS(SpriteTextureSliceExporter)
};
