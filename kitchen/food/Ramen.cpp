/*
 * Switches ramen between pan and bowl by showing one holder and hiding the other, then changing
 * the noodle picture.
 */
#include "kitchen/food/Ramen.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodPicture.h"

namespace Brasswick::Panterra::Core::Food {

namespace {
void ShowDishSprite(DishSprite* part, bool shown) {
    if (!part) return;
    part->gameObject().SetActive(shown);
    // Init runs only for the part being shown, after it is active.
    if (shown) part->Init();
}
}  // namespace

void Ramen::SetPan() {
    ShowDishSprite(pan.Get(), true);
    ShowDishSprite(dish.Get(), false);
    // Ramen without any pan pictures skips the look-up, which would log a missing entry, and keeps
    // its picture.
    if (!listRamenOnPan.empty()) ShowPicture(foodImage.Get(), LevelSprite(listRamenOnPan, "listRamenOnPan"), false);
}

void Ramen::SetDish() {
    ShowDishSprite(dish.Get(), true);
    ShowDishSprite(pan.Get(), false);
}

void Ramen::UpdateRamenImage() {
    SetDish();
    ShowPicture(foodImage.Get(), LevelSprite(listRamenInBowl, "listRamenInBowl"), true);
}

void Ramen::TakenOut(FoodBase* food) {
    // The cast makes this harmless for other foods and for null.
    if (auto* ramen = dynamic_cast<Ramen*>(food)) ramen->UpdateRamenImage();
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::Ramen)
