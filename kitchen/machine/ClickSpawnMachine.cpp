/*
 * Prepares a tapped station with its food and animation controllers, and plays its move and idle
 * animations by level. Derived machines decide when food is made.
 */
#include "kitchen/machine/ClickSpawnMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/machine/MachineAnimationController.h"

namespace Brasswick::Panterra::Core::Machine {

void ClickSpawnMachine::Init() {
    Machine::Init();
    foodController = FindCache<FoodController>();
    animationController_ = GetComponent<::MachineAnimationController>();
    // Comes after the controller lookup, which the idle animation reads. The call is virtual, so a
    // derived class's version runs here.
    PlayIdleAnimation(nullptr);
}

void ClickSpawnMachine::PlayMoveAnimation(const Engine::Message*) {
    // Levels count from 1 and the controller's index from 0, so level 3 plays animation 2.
    if (auto* controller = MachineAnimationController()) controller->PlayMoveAnim(level - 1);
}

void ClickSpawnMachine::PlayIdleAnimation(const Engine::Message*) {
    if (auto* controller = MachineAnimationController()) controller->PlayIdleAnim(level - 1);
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::ClickSpawnMachine)
