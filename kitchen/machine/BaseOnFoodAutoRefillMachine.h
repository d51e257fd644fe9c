#pragma once
// An auto-refill station whose first tray's picture follows the level of its food, not of the machine.
#include "kitchen/machine/AutoRefillMachine.h"

namespace Brasswick::Panterra::Core::Machine {

class BaseOnFoodAutoRefillMachine : public AutoRefillMachine {
public:
    ENGINE_FIELDS_BASE(BaseOnFoodAutoRefillMachine, AutoRefillMachine)
    void Init() override;
};

}  // namespace Brasswick::Panterra::Core::Machine
