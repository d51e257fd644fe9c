/*
 * Pairs the base class's clock steps with animations on `fakeLid`: each override runs the base
 * step first, then sets the lid's run or idle animation. Names are built from `level` at each
 * call, so a changed level shows at the next step.
 */
#include "kitchen/machine/CocaMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationController.h"
#include "kitchen/machine/MachineAnimationController.h"
#include "kitchen/tray/TrayCocaMachine.h"

namespace Brasswick::Panterra::Core::Machine {

void CocaMachine::Init() {
    AutoSpawnMachineOneClock::Init();
    PlayStationAnimation(fakeLid.Get(), GetRunAnimationName(), true);
}

void CocaMachine::SpawnFood() {
    AutoSpawnMachineOneClock::SpawnFood();
    PlayStationAnimation(fakeLid.Get(), GetRunAnimationName(), true);
}

void CocaMachine::SpawnComplete() {
    AutoSpawnMachineOneClock::SpawnComplete();
    PlayStationAnimation(fakeLid.Get(), GetIdleAnimationName(), true);
}

// The cup goes before the base step runs, so the drink is uncovered when it is marked cooked; a
// null tray or one of another type fails the cast and skips this.
void CocaMachine::MakeFoodCooked(TrayContainer* tray) {
    if (auto* coca = dynamic_cast<TrayCocaMachine*>(tray)) coca->DisableFakeCup();
    AutoSpawnMachineOneClock::MakeFoodCooked(tray);
}

std::string CocaMachine::GetRunAnimationName() const {
    return level >= 1 && level <= 3 ? "run_lv" + std::to_string(level) : std::string();
}

std::string CocaMachine::GetIdleAnimationName() const {
    return level >= 1 && level <= 3 ? "idle_lv" + std::to_string(level) : std::string();
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::CocaMachine)
