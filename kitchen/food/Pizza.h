#pragma once
// A pizza: a base that bakes in the oven with its cookable toppings, which take their cooked, burned and
// plate pictures together with it. It goes into the oven only with at least one such topping.
#include <string>
#include <vector>

#include "kitchen/food/CookableTopping.h"
#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class Pizza : public FoodProductCook {
public:
    std::vector<std::string> listImageOnPlate;  // by food level
    ENGINE_FIELDS_BASE(Pizza, FoodProductCook, listImageOnPlate)

    // The cookable toppings added, in order; other ingredients are not listed. Empty when it wakes.
    std::vector<Engine::Ref<CookableTopping>> listTopping;

    void Awake() override;
    void AddFood(FoodBase* food, int siblingIndex) override;
    void Cooked(const Engine::Message& message) override;
    void Burned(const Engine::Message& message) override;

    void OnOven();  // scale 0.8
    void OnTray();  // scale 1
    // The plate pictures of the pizza and every topping, at native size.
    void OnPlate();
    bool isCookable() const;
};

}  // namespace Brasswick::Panterra::Core::Food
