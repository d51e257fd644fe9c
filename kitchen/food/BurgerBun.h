#pragma once
// A bun that stacks what is added to it: each ingredient sits on the one below, raised by that one's
// thickness at its level, and the bun top closes the stack, drawn over everything.
#include <string>
#include <vector>

#include "kitchen/food/FoodProduct.h"

namespace Brasswick::Panterra::Core::Food {

class BurgerBun : public FoodProduct {
public:
    Engine::Ref<Engine::GameObject> topFood;    // the bun top
    std::vector<std::string> listTopFoodImage;  // by food level
    ENGINE_FIELDS_BASE(BurgerBun, FoodProduct, topFood, listTopFoodImage)

    void Awake() override;
    void AddFood(FoodBase* food, int siblingIndex) override;
    void SetFoodComponentPosition();
};

}  // namespace Brasswick::Panterra::Core::Food
