/*
 * Switches noodles to their pan view as they arrive and announces when they are cooked. Both steps
 * run after TrayCook's own, and a tap hands Ramen::TakenOut to MoveCookedFood.
 */
#include "kitchen/tray/TrayRamenPan.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/Ramen.h"

using Brasswick::Panterra::Core::Food::FoodBase;
using Brasswick::Panterra::Core::Food::Ramen;

void TrayRamenPan::SetFood(FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCook::SetFood(newFood, timeCook, timeBurn);
    if (!newFood) return;
    if (auto* ramen = dynamic_cast<Ramen*>(newFood)) ramen->SetPan();
    ShowCookingState(true, false);
}

void TrayRamenPan::Cooked() {
    // Taken before the base call so that an empty slot never raises onStartBurning.
    const bool holdsFood = Food() != nullptr;
    TrayCook::Cooked();
    if (!holdsFood) return;
    onStartBurning.Invoke();
    ShowCookingState(false, false);
}

void TrayRamenPan::TaskOnRelease() { MoveCookedFood(Brasswick::Panterra::Core::Food::Ramen::TakenOut); }

ENGINE_COMPONENT(TrayRamenPan)
