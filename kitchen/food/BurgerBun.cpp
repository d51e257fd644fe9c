/*
 * Lays the whole stack out again after each added ingredient, walking the children in sibling
 * order and working each height out from the food below. Awake only picks the sprite of the top by
 * level. No height is kept between calls, so the result depends only on the child order, the bun's
 * own position and the thickness tables.
 */
#include "kitchen/food/BurgerBun.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/LevelTable.h"

namespace Brasswick::Panterra::Core::Food {

namespace {
float ThicknessOf(const FoodBase& food) {
    const float* t = AtLevel(food.thickNess, food.Level(), food.name(), "thickNess");
    return t ? *t : 0;
}
}  // namespace

void BurgerBun::Awake() {
    FoodProduct::Awake();
    if (Engine::GameObject* top = topFood.Get())
        if (auto* image = top->GetComponent<Engine::Image>())
            if (const std::string* sprite = LevelSprite(listTopFoodImage, "listTopFoodImage")) image->sprite = *sprite;
}

void BurgerBun::AddFood(FoodBase* food, int siblingIndex) {
    // The base adds the food first, since the layout walks the children.
    FoodProduct::AddFood(food, siblingIndex);
    SetFoodComponentPosition();
}

void BurgerBun::SetFoodComponentPosition() {
    FoodBase* previous = nullptr;
    float lastHeight = 0;
    bool started = false;
    Engine::GameObject* top = topFood.Get();
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        Engine::GameObject& child = transform().GetChild(i)->gameObject();
        FoodBase* food = child.GetComponent<FoodBase>();
        if (!food) {
            // The first child without a FoodBase that is not the top restarts the stack from the
            // bun; later ones are skipped.
            if (&child == top || started) continue;
            started = true;
            previous = this;
            lastHeight = transform().localPosition.y;
            continue;
        }
        // Before any plain part the bun itself is the floor.
        FoodBase* below = previous ? previous : this;
        // With the bun at y 0 and thickness 10, a patty lands at 10; if the patty is 6 thick, the
        // next food lands at 16.
        food->transform().localPosition = {0, below->transform().localPosition.y + ThicknessOf(*below), 0};
        previous = food;
        lastHeight = food->transform().localPosition.y;
    }
    if (!top) return;
    FoodBase* below = previous ? previous : this;
    top->transform().localPosition = {0, lastHeight + ThicknessOf(*below), 0};
    // Moving the top last also keeps the child indices steady during the walk above.
    top->transform().SetAsLastSibling();
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::BurgerBun)
