/*
 * Adds a cooking display and a burn event to the cooking tray, and moves a finished omelette by
 * replacing it. On release the food controller is asked to mix a fresh food of the same type into
 * the destination machine. Only when it reports success is the pan's clock reset, the cooking
 * stopped, the slot emptied and the old object destroyed.
 */
#include "kitchen/tray/TrayBentoOmelettePan.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/BentoOmelette.h"
#include "kitchen/machine/FoodController.h"

using Brasswick::Panterra::Core::Food::BentoOmelette;
using Brasswick::Panterra::Core::Food::FoodBase;

void TrayBentoOmelettePan::SetFood(FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCook::SetFood(newFood, timeCook, timeBurn);
    if (newFood) ShowCookingState(true, false);
}

void TrayBentoOmelettePan::Cooked() {
    // Read before the base call, so the event depends on what the pan held on entry.
    const bool holdsFood = Food() != nullptr;
    TrayCook::Cooked();
    if (!holdsFood) return;
    onStartBurning.Invoke();
    ShowCookingState(false, false);
}

void TrayBentoOmelettePan::TaskOnRelease() {
    if (!CheckCanDoTask()) return;
    PlaySound(audioMove);
    FoodBase* omelette = Food();
    FoodController* foods = FindCache<FoodController>();
    if (!foods) return;
    // The callback gets the fresh food, not the pan's, and refreshes its picture only if it is a
    // BentoOmelette.
    const bool placed = foods->CheckCanSpawnMix(omelette->foodType, machineMoveTo, [](FoodBase* fresh) {
        if (auto* o = dynamic_cast<BentoOmelette*>(fresh)) o->UpdateRamenImage();
    });
    if (!placed) return;
    ResetClock();
    if (auto* cook = CookFood()) cook->StopCooking();
    RemoveFood(omelette);
    Engine::Destroy(&omelette->gameObject());
}

ENGINE_COMPONENT(TrayBentoOmelettePan)
