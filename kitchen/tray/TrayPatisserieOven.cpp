/*
 * Runs a baking slot whose lids and animation change together. Each override calls TrayCookProduct
 * first; SetFood then goes through ShowLids(false) and Cooked through ShowLids(true), so the two
 * states are set in one place. A small helper component hides a food container on disable.
 */
#include "kitchen/tray/TrayPatisserieOven.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/tray/StationLids.h"

using Brasswick::Panterra::Core::Food::FoodBase;

void TrayPatisserieOven::SetImage(const std::string& sprite) {
    TrayCookProduct::SetImage(sprite);
    StationLids::Picture(machine, closeLidSprites, openLidSprites, closeLid.Get(), openLid.Get(), name());
}

void TrayPatisserieOven::ShowLids(bool open) {
    Engine::GameObject* animation = skeletonAnimation.Get();
    if (!animation || !closeLid || !openLid) return;
    StationLids::Show(closeLid.Get(), openLid.Get(), open);
    // The animation is the inverse of the lids: open = false turns it on, open = true turns it
    // off.
    animation->SetActive(!open);
}

void TrayPatisserieOven::SetFood(FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCookProduct::SetFood(newFood, timeCook, timeBurn);
    if (!newFood) return;
    // Comes after the base call, so the grill is the last parent set here; with no grill the
    // pastry stays where the base put it.
    if (Engine::GameObject* g = grill.Get()) newFood->transform().SetParent(&g->transform(), false);
    ShowLids(false);
    ShowCookingState(true, true);
}

void TrayPatisserieOven::Cooked() {
    const bool holdsFood = Food() != nullptr;
    TrayCookProduct::Cooked();
    if (!holdsFood) return;
    ShowLids(true);
    ShowCookingState(false, true);
}

void TrayPatisserieOven::ActiveBoosterAvoidBurnEffect(bool isUsing) {
    if (Engine::GameObject* mark = AvoidBurnMark()) mark->SetActive(isUsing);
}

void TrayPatisserieOvenFoodContainerHelper::OnDisable() {
    if (Engine::GameObject* container = foodContainerTransform.Get()) container->SetActive(false);
}

ENGINE_COMPONENT(TrayPatisserieOven)
ENGINE_COMPONENT(TrayPatisserieOvenFoodContainerHelper)
