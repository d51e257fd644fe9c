/*
 * Matches the tray's product to a waiting customer and hands it over. A tap queues GiveProduct
 * with the level controller; GiveToCustomer then calls HandOver, which picks the customer, serves
 * them through the `receive` callback and launches the flight. The tray is emptied only when
 * HandOver reports success. CheckCanGiveProduct makes the same choice with the same rule, so
 * IsGiveable and the double tap judge by what a give would find.
 */
#include "kitchen/tray/TrayGive.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/tween/SequenceExtension.h"
#include "kitchen/tray/GiveFlight.h"
#include "kitchen/tray/TrayCook.h"
#include "level/BoosterController.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::Food::FoodProduct;
using Panterra::Controller::GameplayController;
using Panterra::Utility::SequenceExtension;

namespace GiveRules {

// The search runs one way only: an order {bun, bun} matches a product {bun, ham}, but an order
// {bun, ham} does not match {bun, bun}.
bool Matches(const GD::ProductData& item, const std::vector<std::string>& productAdded) {
    if (item.elements.size() != productAdded.size()) return false;
    for (const std::string& name : item.elements)
        if (std::find(productAdded.begin(), productAdded.end(), name) == productAdded.end()) return false;
    return true;
}

bool SameNamesCounted(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    // Each matched name is struck from this copy, so a repeated name needs a partner of its own:
    // {a, a, b} against {a, b, b} fails at the second a.
    std::vector<std::string> rest = b;
    for (const std::string& name : a) {
        auto at = std::find(rest.begin(), rest.end(), name);
        if (at == rest.end()) return false;
        rest.erase(at);
    }
    return rest.empty();
}

bool MatchesCounting(const GD::ProductData& item, const std::vector<std::string>& productAdded) {
    return SameNamesCounted(item.elements, productAdded);
}

Choice ChooseCustomer(CustomerController& customers, const FoodProduct& product, Rule rule) {
    if (!rule) rule = &Matches;
    Choice best;
    // Has no meaning until best.customer is set, so the comparison tests the customer first. With
    // waits of 8, 5 and 5 the second customer wins.
    float bestWait = 0;
    for (Customer* customer : customers.ListStandingCustomer.Alive()) {
        if (!customer) continue;
        // Stays -1 when none of the customer's items match, and the customer is then skipped.
        int index = -1;
        for (std::size_t i = 0; i < customer->FoodOrder.size(); ++i)
            if (rule(customer->FoodOrder[i], product.ListFoodAdded)) {
                index = static_cast<int>(i);
                break;
            }
        if (index < 0) continue;
        // Strictly less: among equal patience the earlier customer stays chosen.
        if (!best.customer || customer->GetWaitTime() < bestWait) {
            best = {customer, index};
            bestWait = customer->GetWaitTime();
        }
    }
    return best;
}

std::vector<Engine::Vector3> FlightPath(Engine::Vector3 from, Engine::Vector3 to) {
    // Only the two middle points are shifted. From (0, 0) to (3, 6) the path is (1, 2.7), (2,
    // 4.7), (3, 6). A target at x = 0 counts as not right of centre and takes the lowered path.
    const float d = to.x > 0 ? 0.7f : -0.7f;
    return {{from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3 + d, 90},
            {from.x + 2 * (to.x - from.x) / 3, from.y + 2 * (to.y - from.y) / 3 + d, 90},
            {to.x, to.y, 90}};
}

bool HandOver(TrayContainer& from, FoodProduct& product, Engine::GameObject* parent, GameplayController* level,
              const Receive& receive, Rule rule, bool runGiveAction) {
    CustomerController* customers = FindCache<CustomerController>();
    if (!customers) return false;
    Choice choice = ChooseCustomer(*customers, product, rule);
    if (!choice.customer) {
        auto* boosters = FindService<BoosterController>();
        bool helper = boosters && boosters->GetBoosterIsSelectedValue(GD::EBooster::Helper) != 0;
        Engine::GameObject* container = from.FoodContainer();
        if (!helper && container)
            if (auto* animator = container->GetComponent<Engine::Animator>()) animator->SetTrigger("scale");
        return false;
    }
    // The customer is served here, before the flight starts, and not on landing. `receive` must
    // hold a function, as calling an empty one throws.
    receive(choice.customer, &product, choice.index);

    Engine::GameObject* panel = choice.customer->OrderPanel.Get();
    // Without an order bubble the target is the product's own position.
    Engine::Vector3 to = panel ? panel->transform().position() : product.transform().position();
    Engine::Ref<FoodProduct> productRef = &product;
    // Parent and panel are both optional and the callbacks can run after this call has returned,
    // so each is tested at the moment of use.
    Engine::Ref<Engine::GameObject> parentRef = parent;
    Engine::Ref<Engine::GameObject> panelRef = panel;
    Brasswick::Panterra::Core::GiveFlight::Launch(
        product, to, level,
        [productRef, parentRef] {
            if (parentRef) productRef->transform().SetParent(&parentRef->transform(), true);
            productRef->OnGiveFlightStart();
            productRef->ShowDish();
            return true;
        },
        [panelRef] {
            if (panelRef)
                if (auto* animator = panelRef->GetComponent<Engine::Animator>()) animator->SetTrigger("scale");
        });
    if (runGiveAction) product.OnGiveAction.Invoke();
    return true;
}

}  // namespace GiveRules

void TrayGive::Awake() {
    TrayContainer::Awake();
    audioGive = {VeloraModule::Sound::SoundNameSe::FoodOnDish, 1, 0};
}

void TrayGive::Start() { gameplayController = FindCache<GameplayController>(); }

GameplayController* TrayGive::Level() {
    // Start normally fills this in. Looking again while it is empty covers calls made earlier; the
    // result can still be null.
    if (!gameplayController) gameplayController = FindCache<GameplayController>();
    return gameplayController.Get();
}

// Null for an empty tray and also for a food that is not a FoodProduct; neither can be given.
FoodProduct* TrayGive::Product() const { return dynamic_cast<FoodProduct*>(Food()); }

void TrayGive::GiveProduct() { GiveToCustomer(); }

bool TrayGive::GiveToCustomer() {
    FoodProduct* product = Product();
    if (!product) return false;
    if (!GiveRules::HandOver(
            *this, *product, _parent.Get(), Level(),
            [this](Customer* c, FoodProduct* p, int i) { CustomerReceiveFood(c, p, i); }, MatchRule(),
            RunsGiveAction()))
        return false;
    // Reached only after a customer took the product. On a refusal it stays in the tray for
    // another try.
    RemoveFood(product);
    return true;
}

bool TrayGive::IsGiveable() {
    if (!FindCache<CustomerController>()) return false;
    return CheckCanGiveProduct();
}

bool TrayGive::CheckCanGiveProduct() {
    FoodProduct* product = Product();
    CustomerController* customers = FindCache<CustomerController>();
    return product && customers && GiveRules::ChooseCustomer(*customers, *product, MatchRule()).customer;
}

void TrayGive::CustomerReceiveFood(Customer* customer, FoodProduct* product, int productIndex) {
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>())
        sound->PlaySoundEffect(std::string(Engine::EnumName(audioGive.name)), audioGive.volume, audioGive.timeDelay);
    if (customer) customer->ReceivedFood(productIndex, product, &transform());
}

void TrayGive::TaskOnRelease() {
    if (!Food()) return;
    GameplayController* level = Level();
    if (!level) return;
    // The level controller keeps the callback, so it holds a checked reference to the tray.
    // GiveProduct is virtual, so a subclass's own condition, such as being cooked, is tested when
    // the callback runs and not at the tap.
    Engine::Ref<TrayGive> self = this;
    level->OnGiveCallBack(Engine::Ref<TrayContainer>(this), [self] {
        if (self) self->GiveProduct();
    });
}

void TrayGive::TaskDoubleClick() {
    // A product that a standing customer's order matches is kept; only a food nobody can take now
    // goes to the bin.
    if (!Food() || CheckCanGiveProduct()) return;
    ThrowToRecycleBin(*this, Food());
}

ENGINE_COMPONENT(TrayGive)
