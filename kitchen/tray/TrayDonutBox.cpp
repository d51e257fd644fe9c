/*
 * Stores the donut itself instead of calling the parent's SetFood, so no parent placing step runs,
 * then applies the scale and position found for its level. Where AtLevel returns null, that value
 * stays as it was.
 */
#include "kitchen/tray/TrayDonutBox.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/LevelTable.h"

using Brasswick::Panterra::Core::AtLevel;
using Brasswick::Panterra::Core::Food::FoodBase;

// Both times are ignored. A null food just empties the box.
void TrayDonutBox::SetFood(FoodBase* newFood, float, float) {
    food = newFood;
    if (!newFood) return;
    SetFoodScaleByLevel(newFood);
    SetTranformPosition(newFood);
}

void TrayDonutBox::SetFoodScaleByLevel(FoodBase* donut) {
    if (!donut) return;
    if (const Engine::Vector3* scale = AtLevel(scaleRatioLevel, donut->Level(), name(), "scaleRatioLevel"))
        donut->transform().localScale = *scale;
}

void TrayDonutBox::SetTranformPosition(FoodBase* donut) {
    if (!donut) return;
    if (const Engine::Vector3* at = AtLevel(tranformPositionLevel, donut->Level(), name(), "tranformPositionLevel"))
        donut->transform().localPosition = *at;
}

ENGINE_COMPONENT(TrayDonutBox)
