/*
 * Keeps a pizza and its toppings in step: AddFood collects the cookable ones, and each later
 * change is made to the pizza first and then passed to them.
 */
#include "kitchen/food/Pizza.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodPicture.h"

namespace Brasswick::Panterra::Core::Food {

void Pizza::Awake() {
    FoodProductCook::Awake();
    listTopping.clear();
}

void Pizza::AddFood(FoodBase* food, int siblingIndex) {
    FoodProductCook::AddFood(food, siblingIndex);
    // The cast gives null for other ingredients and for a null food, so neither is listed.
    if (auto* topping = dynamic_cast<CookableTopping*>(food)) listTopping.emplace_back(topping);
}

void Pizza::Cooked(const Engine::Message& message) {
    FoodProductCook::Cooked(message);
    for (auto& topping : listTopping)
        if (CookableTopping* t = topping.Get()) t->OnCooked();
}

void Pizza::Burned(const Engine::Message& message) {
    // The base call also ends the listening, so the toppings are told of burning once.
    FoodProductCook::Burned(message);
    for (auto& topping : listTopping)
        if (CookableTopping* t = topping.Get()) t->OnBurnt();
}

void Pizza::OnOven() { transform().localScale = {0.8f, 0.8f, 0.8f}; }
void Pizza::OnTray() { transform().localScale = {1, 1, 1}; }

void Pizza::OnPlate() {
    ShowPicture(foodImage.Get(), LevelSprite(listImageOnPlate, "listImageOnPlate"), true);
    for (auto& topping : listTopping)
        if (CookableTopping* t = topping.Get()) t->OnPlate();
}

bool Pizza::isCookable() const {
    // Refs that no longer point to a topping do not count, so a list of only such refs gives
    // false.
    for (const auto& topping : listTopping)
        if (topping) return true;
    return false;
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::Pizza)
