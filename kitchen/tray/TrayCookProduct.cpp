#include "kitchen/tray/TrayCookProduct.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodBase.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"

void TrayCookProduct::TaskOnRelease() {
    if (!CheckCanDoTask()) return;
    PlaySound(audioMove);
    MachineController* machines = Machines();
    auto* destination = machines ? machines->GetMachineInstance(machineMoveTo) : nullptr;
    if (!destination) return;
    TrayContainer* target = destination->GetEmptyTray();
    if (!target) return;
    PlaySound(audioMove);
    Brasswick::Panterra::Core::Food::FoodBase* product = Food();
    auto* cook = CookFood();
    // The destination starts its own timers with its machine's times.
    product->Move(target, destination, nullptr);
    ResetClock();
    if (cook) cook->StopCooking();
    RemoveFood(product);
}

void TrayCookProduct::Cooked() {
    const bool holdsFood = Food() != nullptr;
    TrayCook::Cooked();
    if (holdsFood) onStartBurning.Invoke();
}

ENGINE_COMPONENT(TrayCookProduct)
