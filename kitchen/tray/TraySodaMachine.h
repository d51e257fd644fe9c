#pragma once
// The cup tray of a soda station: the coffee tray's steps (positions by the owning machine's level, the
// pour and the cup by the drink's, the cup ready after the cook time), with the ready drink always moved
// under the food container.
#include "kitchen/tray/TrayCoffeeMachine.h"

class TraySodaMachine : public TrayCoffeeMachine {
public:
    ENGINE_FIELDS_BASE(TraySodaMachine, TrayCoffeeMachine)

protected:
    bool ReadyUnderTrayWithoutContainer() const override { return false; }
};
