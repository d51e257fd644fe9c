/*
 * Forwards each override straight to FoodProductCook, so a change to the base reaches the donut
 * too, and these bodies are the place for behaviour that only donuts should have.
 */
#include "kitchen/food/Donut.h"

#include "engine/core/ComponentRegistrar.h"

namespace Brasswick::Panterra::Core::Food {

void Donut::Awake() { FoodProductCook::Awake(); }
void Donut::ChangeStateBurn(const Engine::Message& message) { FoodProductCook::ChangeStateBurn(message); }
void Donut::Burned(const Engine::Message& message) { FoodProductCook::Burned(message); }
void Donut::StopCooking() { FoodProductCook::StopCooking(); }
void Donut::Done(const Engine::Message& message) { FoodProductCook::Done(message); }

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::Donut)
