/*
 * Builds up a dish ingredient by ingredient and keeps the names that may follow. Awake records the
 * dish itself and looks up the first choices; AddFood and AddFoodWithOrder each parent, place and
 * record one food, and recording renews the choices. Neither of them consults Accepts, so that
 * test is left to the caller. The two lists and StepIndex move together, which leaves each list
 * one entry longer than the number of ingredients.
 */
#include "kitchen/food/FoodProduct.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Canvas.h"
#include "foundation/tween/SequenceExtension.h"
#include "kitchen/food/DishSprite.h"
#include "level/GameplayDataHandle.h"

namespace Brasswick::Panterra::Core::Food {

namespace GD = ::Panterra::GameData;

bool FoodProduct::Accepts(const std::string& foodName) const {
    return std::find(listFoodComponents.begin(), listFoodComponents.end(), foodName) != listFoodComponents.end();
}

void FoodProduct::Awake() {
    FoodBase::Awake();
    // The dish's own name has to be in the list before GetFoodCanMix, which passes the whole list
    // to the recipe look-up. StepIndex stays 0, as the base is no ingredient.
    ListFoodAdded.push_back(Engine::EnumName(foodType));
    ListFoodBaseAdded.emplace_back(this);
    GetFoodCanMix(FoodTypeName());
    if (auto* sprite = dishSprite.Get()) sprite->Init();
    if (isForceToShowInfront) {
        // The callback holds a Ref and tests it, so it does nothing if the dish is gone when the
        // action fires.
        Engine::Ref<FoodProduct> self = this;
        OnGiveAction.Subscribe([self] {
            if (!self) return;
            if (auto* canvas = self->GetComponent<Engine::Canvas>()) canvas->overrideSorting = true;
        });
    }
}

void FoodProduct::GetFoodCanMix(const std::string& currentFoodType) {
    // Emptied first, so that without a data handle the dish accepts nothing instead of keeping the
    // names of the step before.
    listFoodComponents.clear();
    auto* handle = dataHandle.Get();
    if (!handle) return;
    listFoodComponents =
        handle->FetchNextFoodProduct(ListFoodAdded, currentFoodType, StepIndex, IgnoresDoubleTopping());
}

void FoodProduct::AttachIngredient(FoodBase& food) {
    food.transform().SetParent(&transform(), false);
    // Bacon has its own fixed offset; other foods sit where the dish's food image is, or at the
    // dish's origin if it has none.
    if (food.foodType == GD::EFood::Bacon) food.transform().localPosition = {-7, 18, 0};
    else if (auto* image = foodImage.Get()) food.transform().localPosition = image->transform().localPosition;
    else food.transform().localPosition = {0, 0, 0};
}

void FoodProduct::RecordIngredient(FoodBase& food) {
    if (!food.gameObject().activeSelf()) food.gameObject().SetActive(true);
    auto punch = ::Panterra::Utility::SequenceExtension::CreateSequence(
        &transform(), {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1, 1, Engine::Ease::InOutQuad, GD::ESequenceType::PunchScale);
    if (punch) punch->SetLink(&gameObject());
    const std::string name = food.FoodTypeName();
    ListFoodAdded.push_back(name);
    ListFoodBaseAdded.emplace_back(&food);
    // Raised before the look-up, which reads it. After the first ingredient the look-up sees two
    // names and step 1.
    ++StepIndex;
    GetFoodCanMix(name);
}

void FoodProduct::AddFood(FoodBase* food, int siblingIndex) {
    if (!food) return;
    AttachIngredient(*food);
    food->transform().localScale = {1, 1, 1};
    food->transform().SetSiblingIndex(siblingIndex);
    RecordIngredient(*food);
}

void FoodProduct::AddFoodWithOrder(FoodBase* food, int) {
    if (!food) return;
    // Entry 0 is the dish itself, so size - 1 counts the toppings already on: the first gets slot
    // 0, and with two on, size 3 gives slot 2. The order argument plays no part.
    auto slot = ToppingSlotPosition(static_cast<int>(ListFoodAdded.size()) - 1);
    // The base class has no slots, so such a dish logs the error and leaves the food neither
    // parented nor recorded.
    if (!slot) {
        Engine::LogError(
            fmt::format("dish '{}' has no topping slots for '{}'", gameObject().name, food->gameObject().name));
        return;
    }
    AttachIngredient(*food);
    food->transform().localScale = {1, 1, 1};
    // Must follow AttachIngredient, which sets a position of its own.
    food->transform().localPosition = *slot;
    RecordIngredient(*food);
}

void FoodProduct::ShowDish() {
    if (auto* image = dishImage.Get()) image->SetEnabled(true);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::FoodProduct)
