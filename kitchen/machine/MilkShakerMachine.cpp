#include "kitchen/machine/MilkShakerMachine.h"

#include "kitchen/tray/TrayGiveTapHandle.h"

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::MilkShakerMachine)
