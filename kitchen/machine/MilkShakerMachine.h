#pragma once
// The milk shaker: the one-clock station unchanged; its controller is a milk-shaker controller.
#include "kitchen/machine/AutoSpawnMachineOneClock.h"

class TrayGiveTapHandle;

namespace Brasswick::Panterra::Core::Machine {

class MilkShakerMachine : public AutoSpawnMachineOneClock {
public:
    Engine::Ref<TrayGiveTapHandle> tapHandle;  // the scene's give area over its trays
    ENGINE_FIELDS_BASE(MilkShakerMachine, AutoSpawnMachineOneClock, tapHandle)
};

}  // namespace Brasswick::Panterra::Core::Machine
