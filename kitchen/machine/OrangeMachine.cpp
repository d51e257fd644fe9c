/*
 * Runs the juicer's body and cup according to the drinks it tracks. AddSpawnedDrink and
 * RemoveSpawnedDrink maintain ListFoodProduct, and CheckDoneMachine judges it when an idle message
 * comes. The two name methods are more than getters: each also starts the cup's animation, so they
 * should be called only when the body is about to play the name they return.
 */
#include "kitchen/machine/OrangeMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationController.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/machine/MachineAnimationController.h"

namespace Brasswick::Panterra::Core::Machine {

void OrangeMachine::Init() {
    AutoSpawnMachineMultipleClock::Init();
    PlayStationAnimation(machineAnimation.Get(), GetRunAnimationName(), true);
}

void OrangeMachine::PlayMoveAnimation(const Engine::Message* message) {
    AutoSpawnMachineMultipleClock::PlayMoveAnimation(message);
    PlayStationAnimation(machineAnimation.Get(), GetRunAnimationName(), true);
}

void OrangeMachine::PlayIdleAnimation(const Engine::Message* message) {
    AutoSpawnMachineMultipleClock::PlayIdleAnimation(message);
    // The base handles every idle message, but the body and cup keep running until no tracked
    // drink is fresh.
    if (CheckDoneMachine()) PlayStationAnimation(machineAnimation.Get(), GetIdleAnimationName(), false);
}

void OrangeMachine::AddSpawnedDrink(Food::FoodBase* drink) {
    // Duplicates are not filtered; a drink added twice is held twice, and one removal drops both
    // entries.
    if (drink) ListFoodProduct.emplace_back(drink);
}

void OrangeMachine::RemoveSpawnedDrink(Food::FoodBase* drink) {
    // References that have gone null are swept out as well, so passing null removes just those.
    std::erase_if(ListFoodProduct, [drink](const Engine::Ref<Food::FoodBase>& r) { return !r || r.Get() == drink; });
}

std::string OrangeMachine::GetRunAnimationName() {
    // Level 4, for example, yields an empty name and leaves the cup untouched.
    if (level < 1 || level > 3) return {};
    std::string name = "run_lv" + std::to_string(level);
    PlayStationAnimation(cupAnimation.Get(), name, false);
    return name;
}

std::string OrangeMachine::GetIdleAnimationName() {
    if (level < 1 || level > 3) return {};
    PlayStationAnimation(cupAnimation.Get(), "idle", false);
    return "idle_lv" + std::to_string(level);
}

bool OrangeMachine::CheckDoneMachine() const { return NoDrinkFresh(ListFoodProduct); }

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::OrangeMachine)
