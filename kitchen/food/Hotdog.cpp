/*
 * Lets the base class add the ingredient at its sibling index, then moves the bread, if set, back
 * to last so it stays in front.
 */
#include "kitchen/food/Hotdog.h"

#include "engine/core/ComponentRegistrar.h"

namespace Brasswick::Panterra::Core::Food {

void Hotdog::AddFood(FoodBase* food, int siblingIndex) {
    FoodProduct::AddFood(food, siblingIndex);
    if (Engine::GameObject* b = bread.Get()) b->transform().SetAsLastSibling();
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::Hotdog)
