#pragma once
// One food slot of a machine, and a tappable button. It holds at most one food; the owning machine marks
// it unlocked and owns it when the level is set up.
#include <functional>

#include "engine/core/GameObject.h"
#include "foundation/button/BaseButton.h"
#include "kitchen/food/FoodBase.h"

namespace Brasswick::Panterra::Core::Machine {
class Machine;
}

class TrayContainer : public Panterra::Utility::BaseButton {
public:
    Engine::Ref<Brasswick::Panterra::Core::Food::FoodBase> food;
    Engine::Ref<Engine::GameObject> foodContainer;  // the node the slot's food sits under
    Engine::Vector3 offsetValue;                    // added to the food's local x and y when placed
    Engine::Vector3 scaleValue{1, 1, 1};            // the food's local scale when placed
    ENGINE_FIELDS_BASE(TrayContainer, BaseButton, food, foodContainer, offsetValue, scaleValue)

    bool IsUnlocked = false;
    Engine::Ref<Brasswick::Panterra::Core::Machine::Machine> Machine;
    std::function<void(Brasswick::Panterra::Core::Food::FoodBase*)> onSetFoodAction;

    Brasswick::Panterra::Core::Food::FoodBase* Food() const { return food.Get(); }
    Engine::GameObject* FoodContainer() const { return foodContainer.Get(); }
    Engine::Vector3 OffsetValue() const { return offsetValue; }
    Engine::Vector3 ScaleValue() const { return scaleValue; }

    // The tray's own picture (none: an empty sprite).
    virtual void SetImage(const std::string& sprite);
    // Places the food: offset, scale, a random punch, then onSetFoodAction. The plain tray does not cook,
    // so the times are not used here.
    virtual void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn);
    // Empties the slot; the food object itself is left alone.
    virtual void RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* food);
};
