#pragma once
// Ramen: noodles seen in their pan while they cook and in a bowl once taken out.
#include <string>
#include <vector>

#include "kitchen/food/DishSprite.h"
#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class Ramen : public FoodProductCook {
public:
    std::vector<std::string> listRamenInBowl;  // by food level
    std::vector<std::string> listRamenOnPan;
    Engine::Ref<DishSprite> pan;
    Engine::Ref<DishSprite> dish;
    ENGINE_FIELDS_BASE(Ramen, FoodProductCook, listRamenInBowl, listRamenOnPan, pan, dish)

    // The pan view: the pan shown at its machine's level, the bowl hidden, the pan picture of the level.
    void SetPan();
    // The bowl shown at its machine's level, the pan hidden.
    void SetDish();
    // The bowl view, with the bowl picture of the level at native size.
    void UpdateRamenImage();
    // What a station does with a food it hands on: ramen goes to its bowl view, anything else stays as it is.
    static void TakenOut(FoodBase* food);
};

}  // namespace Brasswick::Panterra::Core::Food
