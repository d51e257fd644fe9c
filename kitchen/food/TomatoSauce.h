#pragma once
// Tomato sauce: it only ever goes onto a dish, with more of its parts showing at higher levels.
#include "kitchen/food/FoodMix.h"

namespace Brasswick::Panterra::Core::Food {

class TomatoSauce : public FoodMix {
public:
    Engine::Ref<Engine::GameObject> sauce2;
    Engine::Ref<Engine::GameObject> sauce3;
    ENGINE_FIELDS_BASE(TomatoSauce, FoodMix, sauce2, sauce3)

    // Onto a dish: its parts, then onto the dish, then doSomeThing. Towards a tray nothing happens at all.
    void Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
              std::function<void()> doSomeThing) override;
    // Level 2: only sauce3; level 3: both; any other level leaves them as they are.
    void SetComponent();
};

}  // namespace Brasswick::Panterra::Core::Food
