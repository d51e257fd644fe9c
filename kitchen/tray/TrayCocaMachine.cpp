/*
 * Swaps a fake cup and the real drink: placing shows the cup and hides the drink, and
 * DisableFakeCup reverses both.
 */
#include "kitchen/tray/TrayCocaMachine.h"

#include "engine/core/ComponentRegistrar.h"

void TrayCocaMachine::SetFood(Brasswick::Panterra::Core::Food::FoodBase* newFood, float timeCook, float timeBurn) {
    if (Engine::GameObject* cup = fakeCup.Get()) cup->SetActive(true);
    if (newFood) newFood->gameObject().SetActive(false);
    // Calls TrayContainer directly, so a placing step of TrayDishFoodState would not run here.
    TrayContainer::SetFood(newFood, timeCook, timeBurn);
}

void TrayCocaMachine::DisableFakeCup() {
    if (Brasswick::Panterra::Core::Food::FoodBase* drink = Food()) drink->gameObject().SetActive(true);
    if (Engine::GameObject* cup = fakeCup.Get()) cup->SetActive(false);
}

ENGINE_COMPONENT(TrayCocaMachine)
