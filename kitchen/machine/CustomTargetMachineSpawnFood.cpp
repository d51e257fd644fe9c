/*
 * Copies the first template of this dispenser's food type onto a dish of the assigned machine when
 * released. The dish is looked up before the copy, so a release without a matching dish creates
 * nothing.
 */
#include "kitchen/machine/CustomTargetMachineSpawnFood.h"

#include <exception>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/machine/Machine.h"

void CustomTargetMachineSpawnFood::TaskOnRelease() {
    auto* target = machineTarget.Get();
    if (!target) return;
    auto* dish = target->GetFoodOnTrayForMix(foodType);
    if (!dish) return;
    auto* foods = Foods();
    if (!foods) return;
    foods->BindTemplates();
    for (const auto& ref : foods->foods) {
        auto* food = ref.Get();
        if (!food || food->foodType != foodType) continue;
        try {
            if (auto* clone = Engine::Instantiate(*food)) clone->Move(dish, nullptr, nullptr);
        } catch (const std::exception& e) {
            Engine::LogError(
                fmt::format("dispenser '{}': cannot copy '{}': {}", name(), food->gameObject().name, e.what()));
        }
        // Ends at the first matching template even if its copy failed, so one release places at
        // most one food.
        return;
    }
}

ENGINE_COMPONENT(CustomTargetMachineSpawnFood)
