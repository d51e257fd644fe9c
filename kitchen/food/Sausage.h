#pragma once
// A sausage: on a dish it takes its on-dish picture of its level.
#include <string>
#include <vector>

#include "kitchen/food/FoodCook.h"

namespace Brasswick::Panterra::Core::Food {

class Sausage : public FoodCook {
public:
    std::vector<std::string> listFoodOnDish;  // by food level
    ENGINE_FIELDS_BASE(Sausage, FoodCook, listFoodOnDish)

    void Mix(FoodProduct* product, std::function<void()> doSomething) override;
};

}  // namespace Brasswick::Panterra::Core::Food
