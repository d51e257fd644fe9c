/*
 * Sends the sauce onto a dish, setting its visible parts by level before the ordinary mixing step.
 */
#include "kitchen/food/TomatoSauce.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodProduct.h"

namespace Brasswick::Panterra::Core::Food {

void TomatoSauce::Move(Engine::Component* target, Core::Machine::Machine*, std::function<void()> doSomeThing) {
    auto* dish = dynamic_cast<FoodProduct*>(target);
    // A target that is no dish ends the move here, so doSomeThing is not called either.
    if (!dish) return;
    SetComponent();
    // Mix gets no callback because Move runs doSomeThing itself, after the sauce is on the dish.
    FoodMix::Mix(dish, nullptr);
    if (doSomeThing) doSomeThing();
}

void TomatoSauce::SetComponent() {
    const int level = Level();
    if (level != 2 && level != 3) return;
    if (Engine::GameObject* s3 = sauce3.Get()) s3->SetActive(true);
    if (Engine::GameObject* s2 = sauce2.Get()) s2->SetActive(level == 3);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::TomatoSauce)
