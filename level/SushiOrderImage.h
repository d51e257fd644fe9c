#pragma once
// A layer whose shape may follow the level of the machine named like its sushi type: a grid of three
// sprites per machine level.
#include <string>
#include <vector>

#include "level/OrderImage.h"

class SushiOrderImage : public OrderImage {
public:
    bool isSushiChangeShape = false;
    ::Panterra::GameData::EFood sushiType = ::Panterra::GameData::EFood::None;
    std::vector<std::string> sushiSprs;
    ENGINE_FIELDS_BASE(SushiOrderImage, OrderImage, isSushiChangeShape, sushiType, sushiSprs)

    void UpdateImage(int level) override;
};
