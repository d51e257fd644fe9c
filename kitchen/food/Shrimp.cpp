/*
 * Brings out the plate, then the shrimp's picture on it; without a plate set, the picture still
 * changes.
 */
#include "kitchen/food/Shrimp.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodPicture.h"

namespace Brasswick::Panterra::Core::Food {

void Shrimp::SetDish() {
    DishSprite* plate = dish.Get();
    if (!plate) return;
    plate->gameObject().SetActive(true);
    plate->Init();
}

void Shrimp::UpdateShrimpImage() {
    SetDish();
    ShowPicture(foodImage.Get(), LevelSprite(listSpriteInTray, "listSpriteInTray"), true);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::Shrimp)
