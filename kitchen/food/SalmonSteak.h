#pragma once
// A salmon steak: once moved onto an entree plate it takes its plate picture of its level.
#include <string>
#include <vector>

#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class SalmonSteak : public FoodProductCook {
public:
    std::vector<std::string> listSpriteOnDish;  // by food level
    ENGINE_FIELDS_BASE(SalmonSteak, FoodProductCook, listSpriteOnDish)

    void Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
              std::function<void()> doSomeThing) override;
};

}  // namespace Brasswick::Panterra::Core::Food
