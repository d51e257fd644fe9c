/*
 * Wraps the base tap and completion with a picture swap, both going through the machine image
 * chosen in Init.
 */
#include "kitchen/machine/MachineChangeSprOnCookSpawnFood.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/button/BaseButton.h"
#include "kitchen/LevelTable.h"

namespace Brasswick::Panterra::Core::Machine {

void MachineChangeSprOnCookSpawnFood::Init() {
    if (isChild) _machineImage = isChild;
    ClickSpawnMachineOneClock::Init();
}

void MachineChangeSprOnCookSpawnFood::SpawnFood() {
    // Set before the base call: should that call complete the batch at once, SpawnComplete's level
    // picture must come last.
    if (const std::string* sprite = AtLevel(onCookSpr, level, name(), "onCookSpr")) SetMachineImage(*sprite);
    ClickSpawnMachineOneClock::SpawnFood();
}

void MachineChangeSprOnCookSpawnFood::SpawnComplete() {
    ClickSpawnMachineOneClock::SpawnComplete();
    SetMachineImage();
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::MachineChangeSprOnCookSpawnFood)
