/*
 * Takes a cooked ingredient on a tap, finds a dish on the target machine that accepts its type,
 * moves the ingredient into it and frees the tray.
 */
#include "kitchen/tray/TrayCookFood.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodBase.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"

void TrayCookFood::TaskOnRelease() {
    if (!CheckCanDoTask()) return;
    PlaySound(audioMove);
    MachineController* machines = Machines();
    auto* destination = machines ? machines->GetMachineInstance(machineMoveTo) : nullptr;
    if (!destination) return;
    Brasswick::Panterra::Core::Food::FoodBase* ingredient = Food();
    auto* dish = destination->GetFoodOnTrayForMix(ingredient->FoodType());
    // With no matching dish the ingredient stays here and its burn timer keeps running.
    if (!dish) return;
    ingredient->Move(dish, nullptr, nullptr);
    PlaySound(audioMove);
    ResetClock();
    // Must precede RemoveFood, after which CookFood() is null.
    if (auto* cook = CookFood()) cook->StopCooking();
    RemoveFood(ingredient);
}

ENGINE_COMPONENT(TrayCookFood)
