/*
 * Trades the held rice for a new food at the destination, removing the rice only after the spawn
 * succeeded.
 */
#include "kitchen/tray/TraySushiRicePrepared.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/machine/FoodController.h"

using Brasswick::Panterra::Core::Food::FoodBase;

void TraySushiRicePrepared::Start() { _foodController = FindCache<FoodController>(); }

void TraySushiRicePrepared::TaskOnRelease() {
    TrayContainer::TaskOnRelease();
    FoodBase* held = Food();
    if (!held) return;
    // Covers a tap when Start found no controller or the stored reference has since become empty.
    if (!_foodController) _foodController = FindCache<FoodController>();
    FoodController* foods = _foodController.Get();
    if (!foods || !foods->CheckCanSpawnFood(foodType, machineDestination, isToTray)) return;
    RemoveFood(held);
    Engine::Destroy(&held->gameObject());
}

ENGINE_COMPONENT(TraySushiRicePrepared)
