#pragma once
// A pizza topping that bakes with its pizza: cooked, burned and plate pictures of its own level.
#include <string>
#include <vector>

#include "kitchen/food/FoodMix.h"

namespace Brasswick::Panterra::Core::Food {

class CookableTopping : public FoodMix {
public:
    std::vector<std::string> listSpriteCooked;  // by food level
    std::vector<std::string> listSpriteBurned;
    std::vector<std::string> listSpriteOnPlate;
    ENGINE_FIELDS_BASE(CookableTopping, FoodMix, listSpriteCooked, listSpriteBurned, listSpriteOnPlate)

    // Each shows that moment's picture at native size.
    void OnCooked();
    void OnBurnt();
    void OnPlate();
};

}  // namespace Brasswick::Panterra::Core::Food
