/*
 * Wraps the cooking tray's placing and removing with the fryer's display: placing shows the oil
 * and the frying particles, removing hides the oil and brings the idle particles back. Cooked
 * changes neither itself, so a cooked patty keeps the frying look until it is removed.
 */
#include "kitchen/tray/TrayBurgerFryer.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/tray/FryerParticles.h"

void TrayBurgerFryer::PlayFyerParticle(bool idle, bool frying) {
    PlayFryerParticles(idleParticle.Get(), fryingParticle.Get(), idle, frying);
}

void TrayBurgerFryer::SetFood(Brasswick::Panterra::Core::Food::FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCookFood::SetFood(newFood, timeCook, timeBurn);
    if (Engine::Image* oil = oilFried.Get()) {
        oil->gameObject().SetActive(true);
        oil->transform().SetAsLastSibling();  // over the patty
    }
    PlayFyerParticle(false, true);
}

void TrayBurgerFryer::Cooked() {
    // Read before the base call, so the burn event fires only if the slot was filled on entry.
    const bool holdsFood = Food() != nullptr;
    TrayCookFood::Cooked();
    if (holdsFood) onStartBurning.Invoke();
}

void TrayBurgerFryer::RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* removed) {
    TrayCookFood::RemoveFood(removed);
    if (Engine::Image* oil = oilFried.Get()) oil->gameObject().SetActive(false);
    PlayFyerParticle(true, false);
}

ENGINE_COMPONENT(TrayBurgerFryer)
