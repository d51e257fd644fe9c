/*
 * Resizes the image after each picture change, for the cut and the base piece alike, since native
 * size follows the current picture.
 */
#include "kitchen/food/Sashimi.h"

#include "engine/core/ComponentRegistrar.h"

namespace Brasswick::Panterra::Core::Food {

namespace {
void NativeSize(Engine::Image* image) {
    if (image) image->SetNativeSize();
}
void PlatePicture(FoodBase& food, const std::string* sprite) {
    // With no plate picture for the level, both the picture and the size stay as they are.
    if (!sprite) return;
    food.SetImage(*sprite);
    NativeSize(food.FoodImage());
}
}  // namespace

void Sashimi::SetImage() {
    FoodBase::SetImage();
    NativeSize(foodImage.Get());
}

void Sashimi::UpdateSashimiImage() { PlatePicture(*this, LevelSprite(spriteOnPlate, "spriteOnPlate")); }

void SashimiBase::SetImage() {
    FoodBase::SetImage();
    NativeSize(foodImage.Get());
}

void SashimiBase::UpdateSashimiImage() { PlatePicture(*this, LevelSprite(spriteOnPlate, "spriteOnPlate")); }

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::Sashimi)
ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::SashimiBase)
