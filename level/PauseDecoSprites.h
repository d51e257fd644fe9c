#pragma once
// The two decoration pictures of a restaurant's pause popup, by sprite name: 0 left, 1 right. One data
// asset per restaurant, found by the key "<restaurant>_PauseDeco".
#include <string>
#include <vector>

#include "data/gamedata/DataAsset.h"

struct PauseDecoSprites : VeloraModule::DataStorage::DataAsset {
    std::vector<std::string> pauseDecos;

    bool operator==(const PauseDecoSprites&) const = default;
    ENGINE_FIELDS(PauseDecoSprites, pauseDecos)
};
