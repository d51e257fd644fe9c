/*
 * Passes each food event to TrayCook first, then sets the lids and cooking marks to match. SetFood
 * shuts the lids, Cooked opens them, and SetImage has StationLids picture both from the sprite
 * lists and the machine.
 */
#include "kitchen/tray/TrayMarzipanCatCooler.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/Ramen.h"
#include "kitchen/tray/StationLids.h"

using Brasswick::Panterra::Core::Food::FoodBase;

void TrayMarzipanCatCooler::SetImage(const std::string& sprite) {
    TrayCook::SetImage(sprite);
    StationLids::Picture(machine, closeLidSprites, openLidSprites, closeLid.Get(), openLid.Get(), name());
}

void TrayMarzipanCatCooler::SetFood(FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCook::SetFood(newFood, timeCook, timeBurn);
    // A null food still reaches the base, but lids and marks keep their state.
    if (!newFood) return;
    StationLids::Show(closeLid.Get(), openLid.Get(), false);
    ShowCookingState(true, true);
}

void TrayMarzipanCatCooler::Cooked() {
    // Read before the base call, so the test below rests on the slot as it was on entry.
    const bool holdsFood = Food() != nullptr;
    TrayCook::Cooked();
    if (!holdsFood) return;
    StationLids::Show(closeLid.Get(), openLid.Get(), true);
    ShowCookingState(false, true);
}

void TrayMarzipanCatCooler::ActiveBoosterAvoidBurnEffect(bool isUsing) {
    if (Engine::GameObject* mark = AvoidBurnMark()) mark->SetActive(isUsing);
}

void TrayMarzipanCatCooler::TaskOnRelease() { MoveCookedFood(Brasswick::Panterra::Core::Food::Ramen::TakenOut); }

ENGINE_COMPONENT(TrayMarzipanCatCooler)
