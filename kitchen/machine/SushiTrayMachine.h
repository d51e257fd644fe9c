#pragma once
// The sushi tray station: a one-clock click station with no behaviour of its own; a class for scenes to name.
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class SushiTrayMachine : public ClickSpawnMachineOneClock {
public:
    ENGINE_FIELDS_BASE(SushiTrayMachine, ClickSpawnMachineOneClock)
};

}  // namespace Brasswick::Panterra::Core::Machine
