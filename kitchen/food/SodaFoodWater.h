#pragma once
// A soda: once cooked its picture comes from a 3 x 3 table, rows by the player's level of the soda
// machine, columns by the drink's own level.
#include <string>
#include <vector>

#include "data/gamedata/EMachine.h"
#include "kitchen/food/FoodWater.h"

namespace Brasswick::Panterra::Core::Food {

class SodaFoodWater : public FoodWater {
public:
    ::Panterra::GameData::EMachine machineType = ::Panterra::GameData::EMachine::None;
    std::vector<std::string> sodaSpr;
    ENGINE_FIELDS_BASE(SodaFoodWater, FoodWater, machineType, sodaSpr)

    // The drink's "Cooked", then sodaSpr entry (M - 1) * 3 + (F - 1); outside the grid (logged) the
    // cooked picture stays.
    void Cooked(const Engine::Message& message) override;
};

}  // namespace Brasswick::Panterra::Core::Food
