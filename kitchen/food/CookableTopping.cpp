/*
 * Swaps the topping's picture at three moments of baking, each method reading its own table at the
 * topping's level. Nothing is remembered between calls, so each picture simply replaces the one
 * before.
 */
#include "kitchen/food/CookableTopping.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodPicture.h"

namespace Brasswick::Panterra::Core::Food {

void CookableTopping::OnCooked() {
    ShowPicture(foodImage.Get(), LevelSprite(listSpriteCooked, "listSpriteCooked"), true);
}
void CookableTopping::OnBurnt() {
    ShowPicture(foodImage.Get(), LevelSprite(listSpriteBurned, "listSpriteBurned"), true);
}
void CookableTopping::OnPlate() {
    ShowPicture(foodImage.Get(), LevelSprite(listSpriteOnPlate, "listSpriteOnPlate"), true);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::CookableTopping)
