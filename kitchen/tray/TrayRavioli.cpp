/*
 * Copies the held food to the destination machine and destroys the original only if the copy was
 * placed.
 */
#include "kitchen/tray/TrayRavioli.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/machine/FoodController.h"

void TrayRavioli::TaskOnRelease() {
    Brasswick::Panterra::Core::Food::FoodBase* held = Food();
    if (!held) return;
    FoodController* foods = FindCache<FoodController>();
    if (!foods || !foods->CheckCanSpawnTrayWithAction(machineDestination, held, nullptr)) return;
    Engine::Destroy(&held->gameObject());
    RemoveFood(held);
}

void TrayRavioli::RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* removed) {
    // The base removal comes first, so listeners that refill the station are called after it has
    // run.
    TrayContainer::RemoveFood(removed);
    onRemoveFoodAction.Invoke();
}

ENGINE_COMPONENT(TrayRavioli)
