/*
 * Hands a cooked drink to a waiting customer in two steps. A tap chooses a customer and launches a
 * flight; when the flight starts, StartHandOver chooses again and either serves or returns false.
 * Between the two, leaving_ marks the drink as on its way while the tray still holds it.
 */
#include "kitchen/tray/TrayCookGive.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/tray/GiveFlight.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"

using Brasswick::Panterra::Core::GiveFlight;
using Brasswick::Panterra::Core::Food::FoodProduct;

void TrayCookGive::GiveProduct() {
    if (!CheckCanDoTask()) return;
    auto* product = dynamic_cast<FoodProduct*>(Food());
    CustomerController* customers = FindCache<CustomerController>();
    if (!product || !customers) return;
    if (leaving_ && leaving_.Get() == product) return;  // already on its way
    GiveRules::Choice choice = GiveRules::ChooseCustomer(*customers, *product);
    if (!choice.customer) return;

    Engine::Transform* t = &product->transform();
    Engine::GameObject* panel = choice.customer->OrderPanel.Get();
    // Without an order panel the drink's own position is the target, so the flight still launches
    // and the customer can be served.
    Engine::Vector3 to = panel ? panel->transform().position() : t->position();
    Engine::Ref<TrayCookGive> self = this;
    Engine::Ref<FoodProduct> productRef = product;
    Engine::Ref<Customer> chosen = choice.customer;
    Engine::SequenceRef flight = GiveFlight::Launch(*product, to, Level(),
                                                    [self, productRef, chosen] {
                                                        if (!self) return true;
                                                        // Cleared before the hand-over, whatever its result,
                                                        // so that a refused drink can be given again;
                                                        // otherwise the check in GiveProduct would block it.
                                                        self->leaving_ = nullptr;
                                                        return self->StartHandOver(productRef.Get(), chosen.Get());
                                                    },
                                                    {});
    if (!flight) return;
    leaving_ = product;
    // After the launch, which remembers where the drink stood in case the flight is called off.
    if (Engine::GameObject* parent = _parent.Get()) t->SetParent(&parent->transform(), true);
}

bool TrayCookGive::StartHandOver(FoodProduct* product, Customer* chosen) {
    // Time has passed since the tap, so everything is checked again: the drink may have been
    // removed, replaced or burned.
    if (!product || Food() != product || !CheckCanDoTask()) return false;
    CustomerController* customers = FindCache<CustomerController>();
    GiveRules::Choice choice = customers ? GiveRules::ChooseCustomer(*customers, *product) : GiveRules::Choice{};
    if (!choice.customer) {
        Engine::Log(fmt::format("Drink '{}' stays on '{}': nobody waits for it any more", product->name(), name()));
        return false;
    }
    if (choice.customer != chosen) {
        // Someone else wants it now: a new flight towards that customer.
        Engine::Ref<TrayCookGive> self = this;
        // Delayed rather than called directly, because this still runs inside the start callback
        // of the flight being called off.
        Engine::Invoke(
            0,
            [self] {
                if (self) self->GiveProduct();
            },
            this);
        return false;
    }
    Brasswick::Panterra::Core::Machine::Machine* station = Machine.Get();
    product->OnGiveAction.Invoke();
    // Also ends the burn timer: a served drink must not burn its empty tray.
    RemoveFood(product);
    // Uses the index from the second choice, since the customer's orders may have changed since
    // the tap.
    CustomerReceiveFood(choice.customer, product, choice.index);
    product->ShowDish();
    if (station) {
        station->RemoveSpawnedDrink(product);
        station->LowerFoodCount();
    }
    return true;
}

void TrayCookGive::CustomerReceiveFood(Customer* customer, FoodProduct* product, int productIndex) {
    PlaySound(audioGive);
    if (customer) customer->ReceivedFood(productIndex, product, &transform());
}

void TrayCookGive::TaskOnRelease() { GiveProduct(); }

ENGINE_COMPONENT(TrayCookGive)
