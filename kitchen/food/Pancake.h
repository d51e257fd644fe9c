#pragma once
// A pancake: once moved onto the pancake plate it takes its plate picture of its level.
#include <string>
#include <vector>

#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class Pancake : public FoodProductCook {
public:
    std::vector<std::string> listSpriteOnDish;  // by food level
    ENGINE_FIELDS_BASE(Pancake, FoodProductCook, listSpriteOnDish)

    void Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
              std::function<void()> doSomeThing) override;
};

}  // namespace Brasswick::Panterra::Core::Food
