/*
 * Puts on the on-dish picture before the base Mix runs; if the entry or the image is missing, the
 * food is mixed with its present picture.
 */
#include "kitchen/food/Sausage.h"

#include "engine/core/ComponentRegistrar.h"

namespace Brasswick::Panterra::Core::Food {

void Sausage::Mix(FoodProduct* product, std::function<void()> doSomething) {
    if (const std::string* sprite = LevelSprite(listFoodOnDish, "listFoodOnDish"))
        if (auto* image = foodImage.Get()) {
            image->sprite = *sprite;
            image->SetNativeSize();
        }
    FoodCook::Mix(product, std::move(doSomething));
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::Sausage)
