/*
 * Gives self-filling stations their shared parts: the animation controller, the food count and the
 * spawning of one food. The count and the spawn are separate steps, so a derived machine must
 * raise countFood itself after SpawnOneFood. Lowering the count is what sets off a refill in the
 * machines that subscribe to it.
 */
#include "kitchen/machine/AutoSpawnMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/machine/MachineAnimationController.h"

namespace Brasswick::Panterra::Core::Machine {

void AutoSpawnMachine::Init() {
    Machine::Init();
    animationController_ = GetComponent<::MachineAnimationController>();
    if (!isCheckOrangeJuicer) PlayIdleAnimation(nullptr);
}

void AutoSpawnMachine::PlayMoveAnimation(const Engine::Message*) {
    // The controller takes a zero-based index: machine level 1 plays animation 0.
    if (auto* controller = MachineAnimationController()) controller->PlayMoveAnim(level - 1);
}

void AutoSpawnMachine::PlayIdleAnimation(const Engine::Message*) {
    if (auto* controller = MachineAnimationController()) controller->PlayIdleAnim(level - 1);
}

// The assignment publishes at once, so a subscribed refill runs before this call returns.
void AutoSpawnMachine::LowerFoodCount() { countFood.Value(countFood.Value() - 1); }

void AutoSpawnMachine::SpawnOneFood() {
    if (!foodController) foodController = FindCache<FoodController>();
    if (FoodController* foods = foodController.Get()) foods->SpawnFood(foodType, machineType, true);
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::AutoSpawnMachine)
