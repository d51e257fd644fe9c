/*
 * A release first asks the linked grill for an empty tray and only then requests the shrimp;
 * without a linked grill nothing happens.
 */
#include "kitchen/machine/ShrimpSpawnFood.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/machine/Machine.h"

namespace GD = Panterra::GameData;

void ShrimpSpawnFood::TaskOnRelease() {
    auto* grill = shrimpGrill.Get();
    if (!grill || !grill->GetEmptyTray()) return;
    if (auto* foods = Foods()) foods->SpawnFood(GD::EFood::Shrimp, GD::EMachine::ShrimpGrill, true);
}

ENGINE_COMPONENT(ShrimpSpawnFood)
