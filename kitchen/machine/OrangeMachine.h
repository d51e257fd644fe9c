#pragma once
// The juicer (the "Juicer" station): drinks cook on its trays; its body and cup run while any of its
// drinks is still fresh and idle once when none is. It keeps its drinks as the coffee station does.
#include <string>
#include <vector>

#include "kitchen/machine/AutoSpawnMachineMultipleClock.h"

class AnimationController;

namespace Brasswick::Panterra::Core::Machine {

class OrangeMachine : public AutoSpawnMachineMultipleClock {
public:
    Engine::Ref<AnimationController> machineAnimation;
    Engine::Ref<AnimationController> cupAnimation;
    ENGINE_FIELDS_BASE(OrangeMachine, AutoSpawnMachineMultipleClock, machineAnimation, cupAnimation)

    std::vector<Engine::Ref<Food::FoodBase>> ListFoodProduct;

    void Init() override;
    void PlayMoveAnimation(const Engine::Message* message) override;
    void PlayIdleAnimation(const Engine::Message* message) override;
    void AddSpawnedDrink(Food::FoodBase* drink) override;
    void RemoveSpawnedDrink(Food::FoodBase* drink) override;

    // "run_lv1" to "run_lv3" by machine level, also played once on the cup; "" at any other level.
    std::string GetRunAnimationName();
    // "idle_lv1" to "idle_lv3", the cup playing "idle" once; "" at any other level.
    std::string GetIdleAnimationName();
    bool CheckDoneMachine() const;
};

}  // namespace Brasswick::Panterra::Core::Machine
