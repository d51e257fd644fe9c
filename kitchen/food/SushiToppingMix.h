#pragma once
// A sushi topping: it goes onto the rice at the rice's next slot, drawn from a 3 x 3 table of pictures,
// rows by the player's level of the sushi machine, columns by the topping's own level.
#include "data/gamedata/EMachine.h"
#include "kitchen/food/FoodMix.h"

namespace Brasswick::Panterra::Core::Food {

class SushiToppingMix : public FoodMix {
public:
    int OrderSlot = 0;
    ::Panterra::GameData::EMachine machineType = ::Panterra::GameData::EMachine::None;
    ENGINE_FIELDS_BASE(SushiToppingMix, FoodMix, OrderSlot, machineType)

    bool IsSushiTopping() const override { return true; }
    // Onto the rice (nothing without one): the picture of the grid, then the rice's next slot.
    void Mix(FoodProduct* product, std::function<void()> doSomething) override;
    // levelImage entry (M - 1) * 3 + (F - 1); refused (logged) outside the grid, the picture kept.
    void SetImageByLevelOfSushi();
};

}  // namespace Brasswick::Panterra::Core::Food
