/*
 * Registers the milk shaker as a component; its behaviour is inherited from
 * AutoSpawnMachineOneClock.
 */
#include "kitchen/machine/MilkShakerMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/tray/TrayGiveTapHandle.h"

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::MilkShakerMachine)
