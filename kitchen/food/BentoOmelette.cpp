/*
 * Routes the omelette by the runtime type of its target: a tray parents it, a dish takes it
 * through AddFood at layer MixOrder, and anything else, null included, leaves it where it is and
 * skips the callback.
 */
#include "kitchen/food/BentoOmelette.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodPicture.h"
#include "kitchen/tray/TrayContainer.h"

namespace Brasswick::Panterra::Core::Food {

void BentoOmelette::Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
                         std::function<void()> doSomeThing) {
    if (auto* tray = dynamic_cast<TrayContainer*>(target)) {
        PutIntoTray(*tray, machineDestination);
        gameObject().SetActive(true);
    } else if (auto* dish = dynamic_cast<FoodProduct*>(target)) {
        Mix(dish, nullptr);
    } else {
        return;
    }
    if (doSomeThing) doSomeThing();
}

void BentoOmelette::Mix(FoodProduct* product, std::function<void()>) {
    // The callback parameter is unnamed and does not run here; Move passes null and runs its own
    // afterwards.
    if (product) product->AddFood(this, MixOrder);
}

void BentoOmelette::UpdateRamenImage() {
    ShowPicture(foodImage.Get(), LevelSprite(listRamenInBowl, "listRamenInBowl"), true);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::BentoOmelette)
