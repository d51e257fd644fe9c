#pragma once
// A dish being assembled on its base food (a bun, a bowl, a dough): ingredients are added one at a time,
// each only when the level's recipes admit it at that step.
#include <optional>

#include "kitchen/food/DishSprite.h"
#include "kitchen/food/FoodBase.h"

namespace Brasswick::Panterra::Core::Food {

class FoodProduct : public FoodBase {
public:
    Engine::Ref<Engine::Image> dishImage;
    Engine::Ref<DishSprite> dishSprite;
    bool isForceToShowInfront = false;
    ENGINE_FIELDS_BASE(FoodProduct, FoodBase, dishImage, dishSprite, isForceToShowInfront)

    std::vector<std::string> listFoodComponents;           // EFood names that may be added next
    std::vector<std::string> ListFoodAdded;                // its own type first, then each ingredient added
    std::vector<Engine::Ref<FoodBase>> ListFoodBaseAdded;  // itself first, then each ingredient added
    int StepIndex = 0;                                     // ingredients added

    const std::vector<std::string>& ListFoodComponents() const { return listFoodComponents; }
    bool Accepts(const std::string& foodName) const;

    void Awake() override;
    // Adds an ingredient drawn at layer siblingIndex.
    virtual void AddFood(FoodBase* food, int siblingIndex);
    // Adds a topping at the next topping slot (sushi rice only).
    virtual void AddFoodWithOrder(FoodBase* food, int order);
    void GetFoodCanMix(const std::string& currentFoodType);
    void ShowDish();

    // What later dishes change.
    // A dish that takes a topping it already holds again.
    virtual bool IgnoresDoubleTopping() const { return false; }
    virtual bool IsSushiRice() const { return false; }
    // A dish with no room for another topping.
    virtual bool IsFullTopping() const { return false; }
    // Where the topping of that slot goes on the dish, for dishes with topping slots.
    virtual std::optional<Engine::Vector3> ToppingSlotPosition(int slot) const { return std::nullopt; }

protected:
    // Steps shared by both ways of adding: child of the dish, placed, shown, punched, recorded.
    void AttachIngredient(FoodBase& food);
    void RecordIngredient(FoodBase& food);
};

}  // namespace Brasswick::Panterra::Core::Food
