#pragma once
// Stand-ins for the stations of later restaurants, made only of the hooks the base classes offer.
#include <vector>

#include "engine/core/Time.h"
#include "kitchen/food/FoodMix.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/food/IGive.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/tray/TrayContainer.h"

namespace KitchenTesting {

// A give tray that records when it was asked to give.
class TestGiveTray : public TrayContainer, public Brasswick::Panterra::Core::Food::IGive {
public:
    std::vector<float> givenAt;
    void GiveProduct() override { givenAt.push_back(Engine::Time::time); }
};

// A rice that takes up to three toppings, each at its own slot.
class TestSushiRice : public Brasswick::Panterra::Core::Food::FoodProduct {
public:
    bool IgnoresDoubleTopping() const override { return true; }
    bool IsSushiRice() const override { return true; }
    bool IsFullTopping() const override { return ListFoodAdded.size() > 3; }
    std::optional<Engine::Vector3> ToppingSlotPosition(int slot) const override {
        return Engine::Vector3{static_cast<float>(slot) * 10, 5, 0};
    }
};

class TestSushiTopping : public Brasswick::Panterra::Core::Food::FoodMix {
public:
    bool IsSushiTopping() const override { return true; }
    void Mix(Brasswick::Panterra::Core::Food::FoodProduct* product, std::function<void()>) override {
        if (product) product->AddFoodWithOrder(this, mixOrder);
    }
};

class TestSashimiBase : public Brasswick::Panterra::Core::Food::FoodProduct {
public:
    bool IsSashimiBase() const override { return true; }
};

class TestSashimiCut : public Brasswick::Panterra::Core::Food::FoodMix {
public:
    bool IsSashimiCut() const override { return true; }
};

}  // namespace KitchenTesting
