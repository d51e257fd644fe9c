#pragma once
// The coffee station: drinks cook on its trays, and its body runs while any of its drinks is still fresh.
// It keeps the drinks placed into it until they are handed over; entries are weak, so a drink thrown away
// is skipped.
#include <string>
#include <vector>

#include "kitchen/machine/AutoSpawnMachineMultipleClock.h"

namespace Brasswick::Panterra::Core::Machine {

class CoffeeMachine : public AutoSpawnMachineMultipleClock {
public:
    Engine::Ref<AnimationGraphicController> machineAnimation;  // the body
    ENGINE_FIELDS_BASE(CoffeeMachine, AutoSpawnMachineMultipleClock, machineAnimation)

    std::vector<Engine::Ref<Food::FoodBase>> ListFoodProduct;

    void Init() override;
    void PlayMoveAnimation(const Engine::Message* message) override;
    void PlayIdleAnimation(const Engine::Message* message) override;
    void AddSpawnedDrink(Food::FoodBase* drink) override;
    void RemoveSpawnedDrink(Food::FoodBase* drink) override;

    // "1_on" to "3_on" / "1_off" to "3_off" by machine level; "" at any other level.
    std::string GetRunAnimationName() const;
    std::string GetIdleAnimationName() const;
    // No listed drink is still fresh (true for none).
    bool CheckDoneMachine() const;
};

}  // namespace Brasswick::Panterra::Core::Machine
