/*
 * Registers the grill as a component; its cooking is inherited from ClickSpawnMachineOneClock.
 */
#include "kitchen/machine/ShrimpGrillMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::ShrimpGrillMachine)
