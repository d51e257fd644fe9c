/*
 * Holds back a food until it is cooked, then gives it and, if a customer took it, lowers the food
 * count of the tray's machine.
 */
#include "kitchen/tray/TrayDishFoodState.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/ICook.h"
#include "kitchen/machine/Machine.h"

void TrayDishFoodState::GiveProduct() {
    auto* cook = dynamic_cast<Brasswick::Panterra::Core::Food::ICook*>(Food());
    if (!cook || cook->State() != Panterra::GameData::EFoodState::Cooked) return;
    // Fetched before the give, because a successful give empties the tray. A refused one returns
    // early and leaves the count alone.
    Brasswick::Panterra::Core::Machine::Machine* machine = Machine.Get();
    if (!GiveToCustomer()) return;
    if (machine) machine->LowerFoodCount();
}

void TrayDishFoodState::CustomerReceiveFood(Customer* customer, Brasswick::Panterra::Core::Food::FoodProduct* product,
                                            int productIndex) {
    if (product) product->transform().localEulerAngles = {0, 0, 0};
    TrayGive::CustomerReceiveFood(customer, product, productIndex);
}

ENGINE_COMPONENT(TrayDishFoodState)
