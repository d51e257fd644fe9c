/*
 * Registers the soda tray as a component; its steps come from TrayCoffeeMachine.
 */
#include "kitchen/tray/TraySodaMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/machine/AutoSpawnMachineMultipleClock.h"

ENGINE_COMPONENT(TraySodaMachine)
