/*
 * Switches the station's body between its on and off animations by the drinks it has recorded.
 * AddSpawnedDrink and RemoveSpawnedDrink keep the list; PlayMoveAnimation sets the running look at
 * once, while PlayIdleAnimation asks CheckDoneMachine first, so one finished drink does not stop
 * the body while another listed one is fresh.
 */
#include "kitchen/machine/CoffeeMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/machine/MachineAnimationController.h"

namespace Brasswick::Panterra::Core::Machine {

void CoffeeMachine::Init() {
    AutoSpawnMachineMultipleClock::Init();
    // The running look is set here without consulting the list.
    PlayStationAnimation(machineAnimation.Get(), GetRunAnimationName(), true);
}

void CoffeeMachine::PlayMoveAnimation(const Engine::Message* message) {
    AutoSpawnMachineMultipleClock::PlayMoveAnimation(message);
    PlayStationAnimation(machineAnimation.Get(), GetRunAnimationName(), true);
}

void CoffeeMachine::PlayIdleAnimation(const Engine::Message* message) {
    AutoSpawnMachineMultipleClock::PlayIdleAnimation(message);
    if (CheckDoneMachine()) PlayStationAnimation(machineAnimation.Get(), GetIdleAnimationName(), true);
}

void CoffeeMachine::AddSpawnedDrink(Food::FoodBase* drink) {
    if (drink) ListFoodProduct.emplace_back(drink);
}

// Entries whose drink no longer exists are swept out too, so dead references do not pile up; a
// null argument removes just those.
void CoffeeMachine::RemoveSpawnedDrink(Food::FoodBase* drink) {
    std::erase_if(ListFoodProduct, [drink](const Engine::Ref<Food::FoodBase>& r) { return !r || r.Get() == drink; });
}

std::string CoffeeMachine::GetRunAnimationName() const {
    return level >= 1 && level <= 3 ? std::to_string(level) + "_on" : std::string();
}

std::string CoffeeMachine::GetIdleAnimationName() const {
    return level >= 1 && level <= 3 ? std::to_string(level) + "_off" : std::string();
}

bool CoffeeMachine::CheckDoneMachine() const { return NoDrinkFresh(ListFoodProduct); }

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::CoffeeMachine)
