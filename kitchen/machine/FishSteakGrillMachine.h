#pragma once
// The fish-steak grill: trays open by its upgrade's slot count, and each locked tray shows its lock
// object. No machine or tray pictures.
#include <vector>

#include "kitchen/machine/Machine.h"

namespace Brasswick::Panterra::Core::Machine {

class FishSteakGrillMachine : public Machine {
public:
    std::vector<Engine::Ref<Engine::GameObject>> listObj;  // one per tray: shown over a locked tray
    ENGINE_FIELDS_BASE(FishSteakGrillMachine, Machine, listObj)

    void Init() override;
};

}  // namespace Brasswick::Panterra::Core::Machine
