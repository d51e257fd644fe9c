#pragma once
// A layer whose sprite follows the level of a second food or, without one, of a second machine: a grid of
// three sprites per level of that second one.
#include <string>
#include <vector>

#include "data/gamedata/EMachine.h"
#include "level/OrderImage.h"

class SprBaseOnMachineOrderImage : public OrderImage {
public:
    ::Panterra::GameData::EFood secondFoodType = ::Panterra::GameData::EFood::None;
    ::Panterra::GameData::EMachine secondMachineType = ::Panterra::GameData::EMachine::None;
    std::vector<std::string> sushiSprs;
    ENGINE_FIELDS_BASE(SprBaseOnMachineOrderImage, OrderImage, secondFoodType, secondMachineType, sushiSprs)

    void UpdateImage(int level) override;
};
