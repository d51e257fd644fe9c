/*
 * Moves a waiting ingredient into a dish on the destination machine, emptying the slot only after
 * the move.
 */
#include "kitchen/tray/TrayStandbyMix.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/FoodBase.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"

void TrayStandbyMix::MixFoodOnTray() {
    Brasswick::Panterra::Core::Food::FoodBase* ingredient = Food();
    if (!ingredient) return;
    auto* machines = FindCache<MachineController>();
    auto* destination = machines ? machines->GetMachineInstance(machineDestination) : nullptr;
    // A missing controller, machine or dish all end as a null dish, so one test covers the three.
    auto* dish = destination ? destination->GetFoodOnTrayForMix(ingredient->FoodType()) : nullptr;
    if (!dish) return;
    ingredient->Move(dish, nullptr, nullptr);
    // Toast still in its tray look is switched out of it: the flag must change before SetImage,
    // and the position is zeroed last.
    if (ingredient->FoodType() == Panterra::GameData::EFood::Toast && ingredient->isTrayStatus) {
        ingredient->isTrayStatus = false;
        ingredient->SetImage();
        ingredient->transform().localPosition = {0, 0, 0};
    }
    RemoveFood(ingredient);
}

ENGINE_COMPONENT(TrayStandbyMix)
