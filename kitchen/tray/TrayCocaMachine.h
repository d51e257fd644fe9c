#pragma once
// The soda tray of the coca station: a fake cup stands in for the drink until the station's clock ends.
// It gives as a cooked-state dish tray does (only a cooked drink).
#include "kitchen/tray/TrayDishFoodState.h"

class TrayCocaMachine : public TrayDishFoodState {
public:
    Engine::Ref<Engine::GameObject> fakeCup;  // optional
    Engine::Ref<Engine::GameObject> water;
    ENGINE_FIELDS_BASE(TrayCocaMachine, TrayDishFoodState, fakeCup, water)

    Engine::GameObject* FakeCup() const { return fakeCup.Get(); }

    // Shows the fake cup and hides the drink, then places it.
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    // The drink shows and the fake cup goes.
    void DisableFakeCup();
};
