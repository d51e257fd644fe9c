/*
 * Ties the tray's tap catching to its contents and turns its cut into a piece on the sashimi
 * plate. InitOffsetValue sets the placing offset and starts with taps off, SetFood turns them on,
 * and RemoveFood turns them off. A tap spawns first and gives up the cut only on success.
 */
#include "kitchen/tray/TraySashimi.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"
#include "kitchen/food/Sashimi.h"
#include "kitchen/machine/FoodController.h"

using Brasswick::Panterra::Core::AtLevel;
using Brasswick::Panterra::Core::Food::FoodBase;

void TraySashimi::CatchTaps(bool catches) {
    if (auto* image = GetComponent<Engine::Image>()) image->raycastTarget = catches;
}

void TraySashimi::InitOffsetValue() {
    FoodUserData = Brasswick::Panterra::Core::PlayerData::FoodEntry(Engine::EnumName(foodType));
    // A player without an entry for this food counts as level 0.
    const int level = FoodUserData ? FoodUserData->value : 0;
    if (const auto* at = AtLevel(offsetValueByLevel, level, name(), "offsetValueByLevel"))
        if (Engine::GameObject* g = at->Get()) offsetValue = g->transform().localPosition;
    CatchTaps(false);
}

void TraySashimi::SetFood(FoodBase* newFood, float timeCook, float timeBurn) {
    TrayContainer::SetFood(newFood, timeCook, timeBurn);
    CatchTaps(true);
}

// Clears the slot whatever food is passed and does not call the base removal.
void TraySashimi::RemoveFood(FoodBase*) {
    food = nullptr;
    CatchTaps(false);
}

void TraySashimi::TaskOnRelease() {
    TrayContainer::TaskOnRelease();
    FoodBase* held = Food();
    if (!held) return;
    auto* foods = FindCache<FoodController>();
    if (!foods) return;
    // The callback gets either a cut added to a dish or a new base, so it tries both types and
    // refreshes the image of the one it finds.
    const bool placed = foods->CheckCanSpawnMix(foodType, machineDestination, [](FoodBase* piece) {
        if (auto* cut = dynamic_cast<Brasswick::Panterra::Core::Food::Sashimi*>(piece)) cut->UpdateSashimiImage();
        else if (auto* base = dynamic_cast<Brasswick::Panterra::Core::Food::SashimiBase*>(piece))
            base->UpdateSashimiImage();
    });
    if (!placed) return;
    // The slot is cleared before the cut is destroyed, so it does not go on pointing at it.
    RemoveFood(held);
    Engine::Destroy(&held->gameObject());
}

ENGINE_COMPONENT(TraySashimi)
