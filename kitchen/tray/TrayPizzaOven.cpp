/*
 * Adds a mask, a peel and direct serving to the cooking tray. SetFood masks the mouth and hides
 * the peel, Cooked shows the peel, and a tap first tries a customer and then a plate. Both ways
 * out hide the peel, reset the clock, stop the pizza's cooking and only then empty the slot. When
 * neither way is open, the pizza stays in the oven.
 */
#include "kitchen/tray/TrayPizzaOven.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Mask.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/Pizza.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"
#include "kitchen/tray/TrayGive.h"
#include "level/Customer.h"
#include "level/CustomerController.h"

using Brasswick::Panterra::Core::Food::FoodBase;
using Brasswick::Panterra::Core::Food::FoodProduct;
using Brasswick::Panterra::Core::Food::Pizza;

void TrayPizzaOven::ShowPeel(bool shown) {
    if (Engine::Image* peel = pizzaSpoon.Get()) peel->gameObject().SetActive(shown);
}

void TrayPizzaOven::MaskMouth(bool on) {
    if (Engine::GameObject* container = FoodContainer())
        if (auto* mask = container->GetComponent<Engine::Mask>()) mask->SetEnabled(on);
}

void TrayPizzaOven::SetImage(const std::string& sprite) {
    TrayCook::SetImage(sprite);
    // A sprite change while a pizza is in the slot hides the peel again.
    if (dynamic_cast<Pizza*>(Food())) ShowPeel(false);
}

void TrayPizzaOven::SetFood(FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCook::SetFood(newFood, timeCook, timeBurn);
    if (!newFood) return;
    ShowCookingState(true, false);
    if (dynamic_cast<Pizza*>(newFood)) {
        MaskMouth(true);
        ShowPeel(false);
    }
}

void TrayPizzaOven::Cooked() {
    // Kept from before the base call; the event, the marks and the peel below all depend on what
    // was in the slot then.
    FoodBase* held = Food();
    TrayCook::Cooked();
    if (!held) return;
    // Fires for whatever food was held, whereas the peel below appears only for a pizza.
    onStartBurning.Invoke();
    ShowCookingState(false, false);
    if (dynamic_cast<Pizza*>(held)) ShowPeel(true);
}

void TrayPizzaOven::TaskOnRelease() {
    if (!CheckCanDoTask()) return;
    PlaySound(audioMove);
    GiveProduct();
    // Food() is read afresh because GiveProduct empties the slot when a customer takes the pizza.
    // A pizza found here was refused, so it goes on to a plate.
    auto* pizza = dynamic_cast<Pizza*>(Food());
    if (!pizza) return;  // served
    MachineController* machines = Machines();
    auto* plate = machines ? machines->GetMachineInstance(machineMoveTo) : nullptr;
    TrayContainer* target = plate ? plate->GetEmptyTray() : nullptr;
    if (!target) return;  // it stays in the oven, still burning
    PlaySound(audioMove);
    // The target tray was found before this point, so the oven's state is cleared only once the
    // pizza has a place to go.
    pizza->Move(target, plate, nullptr);
    ShowPeel(false);
    pizza->OnPlate();
    ResetClock();
    pizza->StopCooking();
    RemoveFood(pizza);
}

void TrayPizzaOven::GiveProduct() {
    // A pizza still baking is never handed over.
    if (!CheckCanDoTask()) return;
    auto* product = dynamic_cast<FoodProduct*>(Food());
    if (!product) return;
    // A false result returns before any cleanup, leaving mask, peel and clock as they were for the
    // plate attempt in TaskOnRelease.
    if (!GiveRules::HandOver(*this, *product, nullptr, Level(),
                             [this](Customer* c, FoodProduct* p, int i) { CustomerReceiveFood(c, p, i); }))
        return;
    MaskMouth(false);
    ShowPeel(false);
    ResetClock();
    // CookFood() is asked while the slot is still filled; after RemoveFood there would be no food
    // here to stop.
    if (auto* cook = CookFood()) cook->StopCooking();
    RemoveFood(product);
}

// Tells only whether some customer would take the product and changes nothing. Whether it is baked
// is not part of the answer; GiveProduct checks that itself.
bool TrayPizzaOven::IsGiveable() {
    auto* product = dynamic_cast<FoodProduct*>(Food());
    CustomerController* customers = FindCache<CustomerController>();
    return product && customers && GiveRules::ChooseCustomer(*customers, *product).customer;
}

void TrayPizzaOven::CustomerReceiveFood(Customer* customer, FoodProduct* product, int productIndex) {
    PlaySound(audioGive);
    if (customer) customer->ReceivedFood(productIndex, product, &transform());
}

ENGINE_COMPONENT(TrayPizzaOven)
