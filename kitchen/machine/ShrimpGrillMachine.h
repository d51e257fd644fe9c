#pragma once
// The shrimp grill: a one-clock click station with no behaviour of its own; a class for scenes to name.
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class ShrimpGrillMachine : public ClickSpawnMachineOneClock {
public:
    ENGINE_FIELDS_BASE(ShrimpGrillMachine, ClickSpawnMachineOneClock)
};

}  // namespace Brasswick::Panterra::Core::Machine
