/*
 * Keeps a pizza base on the preparation plate and sends finished pizzas to the oven. Start and
 * every successful tap end in CheckToSpawnPizza, which spawns from the template whose type equals
 * foodType. A tap checks everything it needs before it moves anything, so a refused tap leaves the
 * pizza as it was.
 */
#include "kitchen/tray/TrayPizza.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/Pizza.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::Food::FoodBase;
using Brasswick::Panterra::Core::Food::Pizza;

void TrayPizza::Start() { CheckToSpawnPizza(); }

void TrayPizza::CheckToSpawnPizza() {
    if (Food()) return;
    FoodController* foods = FindCache<FoodController>();
    if (!foods) return;
    // Must come before the loop, which reads the bound templates through their references.
    foods->BindTemplates();
    for (const auto& t : foods->foods) {
        FoodBase* base = t.Get();
        if (!base || base->foodType != foodType) continue;
        foods->CheckCanSpawnTrayWithAction(GD::EMachine::PizzaPreparePlate, base, [](FoodBase* fresh) {
            if (auto* pizza = dynamic_cast<Pizza*>(fresh)) pizza->OnTray();
        });
        // The first matching template settles it, even when no tray could take the copy.
        return;
    }
}

void TrayPizza::TaskOnRelease() {
    FoodBase* held = Food();
    if (!held) return;
    MachineController* machines = FindCache<MachineController>();
    auto* oven = machines ? machines->GetMachineInstance(machineDestination) : nullptr;
    TrayContainer* target = oven ? oven->GetEmptyTray() : nullptr;
    auto* pizza = dynamic_cast<Pizza*>(held);
    if (!target || !pizza || !pizza->isCookable()) return;
    // The oven's tray starts baking with its machine's times.
    pizza->Move(target, oven, nullptr);
    pizza->OnOven();
    RemoveFood(pizza);
    // Has to follow RemoveFood: while Food() still returns the pizza, this call would return at
    // once.
    CheckToSpawnPizza();
}

ENGINE_COMPONENT(TrayPizza)
