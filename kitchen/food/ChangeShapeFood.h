#pragma once
// A dish that changes shape on its plate (snails, confit, tartare): it takes the plate picture before it
// moves there.
#include <string>
#include <vector>

#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class ChangeShapeFood : public FoodProductCook {
public:
    std::vector<std::string> listSpriteOnDish;  // by food level
    ENGINE_FIELDS_BASE(ChangeShapeFood, FoodProductCook, listSpriteOnDish)

    void Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
              std::function<void()> doSomeThing) override;
};

}  // namespace Brasswick::Panterra::Core::Food
