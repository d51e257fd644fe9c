#pragma once
// A shrimp: grilled, then laid on the shrimp plate in its plate view.
#include <string>
#include <vector>

#include "kitchen/food/DishSprite.h"
#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class Shrimp : public FoodProductCook {
public:
    std::vector<std::string> listSpriteInTray;  // by food level
    Engine::Ref<DishSprite> dish;
    ENGINE_FIELDS_BASE(Shrimp, FoodProductCook, listSpriteInTray, dish)

    // The plate shown at its machine's level.
    void SetDish();
    // The plate view: the plate, and the plate picture of the level at native size.
    void UpdateShrimpImage();
};

}  // namespace Brasswick::Panterra::Core::Food
