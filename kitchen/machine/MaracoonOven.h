#pragma once
// A silent batch oven: each completion places as many foods as the machine's level and does nothing
// else (no sound; the clock and the idle animation are left as they are).
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class MaracoonOven : public ClickSpawnMachineOneClock {
public:
    ENGINE_FIELDS_BASE(MaracoonOven, ClickSpawnMachineOneClock)

    void SpawnComplete() override;
};

}  // namespace Brasswick::Panterra::Core::Machine
