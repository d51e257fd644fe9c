/*
 * Moves a mixing ingredient into a tray or onto a dish, switching on the parts that its level has
 * earned on the way. SetComponent runs on both routes, so the parts match the level wherever the
 * food ends up. Mix then hands the food to the dish, which for an avocado may also change its own
 * picture.
 */
#include "kitchen/food/FoodMix.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/tray/TrayContainer.h"

namespace Brasswick::Panterra::Core::Food {

namespace GD = ::Panterra::GameData;

void FoodMix::Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
                   std::function<void()> doSomeThing) {
    if (auto* tray = dynamic_cast<TrayContainer*>(target)) {
        PutIntoTray(*tray, machineDestination);
        SetComponent();
        gameObject().SetActive(true);
    } else if (auto* food = dynamic_cast<FoodBase*>(target)) {
        // Comes before Mix, so the dish receives the food with its parts already set.
        SetComponent();
        Mix(dynamic_cast<FoodProduct*>(food), nullptr);
    } else {
        return;
    }
    if (doSomeThing) doSomeThing();
}

void FoodMix::Mix(FoodProduct* product, std::function<void()>) {
    if (!product) return;
    // The sprite is chosen by the dish's level, not the avocado's, and it replaces the picture of
    // the dish.
    if (foodType == GD::EFood::Avocado && !listSpriteMix.empty())
        if (const std::string* sprite = LevelSprite(listSpriteMix, product->Level(), "listSpriteMix"))
            product->SetImage(*sprite);
    product->AddFood(this, mixOrder);
}

void FoodMix::SetComponent() {
    if (partObject.empty()) return;
    const int level = Level();
    // Level 2 with four parts switches on indexes 0 and 1; level 0 switches on none. Parts above
    // the level are not hidden here.
    for (int i = 0; i < level && static_cast<std::size_t>(i) < partObject.size(); ++i)
        if (auto* part = partObject[static_cast<std::size_t>(i)].Get()) part->SetActive(true);
    auto partImage = [&](std::size_t index) -> Engine::Image* {
        if (index >= partObject.size() || !partObject[index]) return nullptr;
        return partObject[index]->GetComponent<Engine::Image>();
    };
    const std::string type = FoodTypeName();
    if (type == "Greens") {
        if (auto* image = partImage(1))
            if (const std::string* sprite = LevelSprite(salmonGreensSprite, "salmonGreensSprite"))
                image->sprite = *sprite;
    } else if (type == "GrilledVegetables") {
        // At level 2 the loop stops at index 1, so the third part is switched on here; from level
        // 3 the loop reaches it.
        if (level == 2 && partObject.size() > 2 && partObject[2]) partObject[2]->SetActive(true);
        if (auto* image = partImage(2))
            if (const std::string* sprite = LevelSprite(grillVegetSprite, "grillVegetSprite")) image->sprite = *sprite;
    }
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::FoodMix)
