#pragma once
// Frog legs: on their plate they take the plate picture, and at level 3 their third part and the lemon;
// every part shows as they fly to the customer.
#include <string>
#include <vector>

#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class FrogLegs : public FoodProductCook {
public:
    std::vector<std::string> listSpriteOnDish;  // by food level
    std::vector<Engine::Ref<Engine::GameObject>> listObject;
    Engine::Ref<Engine::GameObject> lemon;
    ENGINE_FIELDS_BASE(FrogLegs, FoodProductCook, listSpriteOnDish, listObject, lemon)

    void Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
              std::function<void()> doSomeThing) override;
    // Shows every part of listObject.
    void SetActiveObject();
    void OnGiveFlightStart() override { SetActiveObject(); }
};

}  // namespace Brasswick::Panterra::Core::Food
