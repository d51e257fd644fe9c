#include "kitchen/tray/TrayCookGive.h"

#include <memory>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "foundation/tween/SequenceExtension.h"
#include "kitchen/LevelServices.h"
#include "kitchen/machine/Machine.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "engine/core/ComponentRegistrar.h"

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::FindCache;
using Brasswick::Panterra::Core::Food::FoodProduct;
using Panterra::Controller::GameplayController;
using Panterra::Utility::SequenceExtension;

void TrayCookGive::GiveProduct() {
    if (!CheckCanDoTask()) return;
    auto* product = dynamic_cast<FoodProduct*>(Food());
    CustomerController* customers = FindCache<CustomerController>();
    if (!product || !customers) return;
    GiveRules::Choice choice = GiveRules::ChooseCustomer(*customers, *product);
    if (!choice.customer) return;

    Engine::Transform* t = &product->transform();
    if (Engine::GameObject* parent = _parent.Get()) t->SetParent(&parent->transform(), true);
    Engine::GameObject* panel = choice.customer->OrderPanel.Get();
    Engine::Vector3 to = panel ? panel->transform().position() : t->position();
    std::vector<Engine::Vector3> path = GiveRules::FlightPath(t->position(), to);

    Engine::Ref<TrayCookGive> self = this;
    Engine::Ref<FoodProduct> productRef = product;
    Engine::Ref<Customer> customerRef = choice.customer;
    Engine::Ref<Brasswick::Panterra::Core::Machine::Machine> machineRef = Machine;
    const GD::ProductData item = choice.customer->FoodOrder[choice.index];
    auto started = std::make_shared<bool>(false);
    // Serves once, even though a pause and resume of the flight starts it again.
    auto onStart = [self, productRef, customerRef, machineRef, item, started] {
        if (*started) return;
        *started = true;
        if (!productRef) return;
        // The order may have changed since the tap: serve the item where it stands now.
        int index = customerRef ? customerRef->IndexOfProductOrder(item) : -1;
        if (index < 0) {
            Engine::LogWarning(fmt::format("Drink '{}' reached a customer who no longer waits for it",
                                           productRef->name()));
        } else if (self) {
            self->CustomerReceiveFood(customerRef.Get(), productRef.Get(), index);
        }
        productRef->ShowDish();
        if (auto* station = machineRef.Get()) {
            station->RemoveSpawnedDrink(productRef.Get());
            station->LowerFoodCount();
        }
    };
    GameplayController* level = Level();
    Engine::SequenceRef flight = SequenceExtension::CreateSequence(t, path.back(), path, 0.5f, 2, 0.5f, 1,
                                                                   Engine::Ease::Linear, GD::ESequenceType::Path, onStart);
    if (Engine::Sequence* f = flight.Get()) {
        f->SetLink(&product->gameObject());
        if (level) level->ListSequence.Add(flight);
        Engine::Ref<GameplayController> levelRef = level;
        f->OnComplete([productRef, levelRef, flight] {
            if (productRef) Engine::Destroy(&productRef->gameObject());
            if (levelRef) levelRef->ListSequence.Remove(flight);
        });
    }
    if (Engine::Sequence* s = SequenceExtension::CreateSequence(t, {0.6f, 0.6f, 0}, 0.4f, 2, 0.5f, 1,
                                                                Engine::Ease::InOutQuad, GD::ESequenceType::Scale)
                                  .Get())
        s->SetLink(&product->gameObject());
    product->OnGiveAction.Invoke();
    // Also ends the burn timer: a served drink must not burn its empty tray.
    RemoveFood(product);
}

void TrayCookGive::CustomerReceiveFood(Customer* customer, FoodProduct* product, int productIndex) {
    PlaySound(audioGive);
    if (customer) customer->ReceivedFood(productIndex, product, &transform());
}

void TrayCookGive::TaskOnRelease() { GiveProduct(); }

ENGINE_COMPONENT(TrayCookGive)
