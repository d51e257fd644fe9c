/*
 * Registers the sushi tray station as a component; its behaviour is all inherited.
 */
#include "kitchen/machine/SushiTrayMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::SushiTrayMachine)
