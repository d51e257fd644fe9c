#pragma once
// A plate or counter from which a finished product goes to a customer: a tap queues the give, which hands
// the product to the standing customer with the least patience left whose order holds it, and flies it to
// that customer's order bubble.
#include <functional>
#include <string>
#include <vector>

#include "data/gamedata/ProductData.h"
#include "engine/tween/Sequence.h"
#include "foundation/sound/AudioStructSe.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/food/IGive.h"
#include "kitchen/tray/TrayContainer.h"

class Customer;
class CustomerController;
namespace Panterra::Controller {
class GameplayController;
}

namespace GiveRules {

// An order item matches when it has as many names as the product and each of its names is in the product;
// order and repetitions do not count.
bool Matches(const Panterra::GameData::ProductData& item, const std::vector<std::string>& productAdded);
// The counting match of the sushi plate: the same names, each as often, in any order.
bool MatchesCounting(const Panterra::GameData::ProductData& item, const std::vector<std::string>& productAdded);
// The same names each as often in both lists, in any order.
bool SameNamesCounted(const std::vector<std::string>& a, const std::vector<std::string>& b);

// Which of the two matches a give uses.
using Rule = bool (*)(const Panterra::GameData::ProductData& item, const std::vector<std::string>& productAdded);

struct Choice {
    Customer* customer = nullptr;
    int index = -1;  // the served item's position in the customer's order
};
// The standing customer with the least patience left that has a matching item, ties to the earlier one,
// and the first such item of that customer, by `rule`.
Choice ChooseCustomer(CustomerController& customers, const Brasswick::Panterra::Core::Food::FoodProduct& product,
                      Rule rule = &Matches);

// The three waypoints of a flight from `from` to `to` (world units): thirds of the way, lifted by 0.7
// towards bubbles right of the centre line and lowered by 0.7 otherwise, at depth 90.
std::vector<Engine::Vector3> FlightPath(Engine::Vector3 from, Engine::Vector3 to);

using Receive = std::function<void(Customer*, Brasswick::Panterra::Core::Food::FoodProduct*, int)>;
// The give of a tray's product: `receive` serves the customer chosen by `rule`, the product flies to their
// bubble (moved under `parent` at the flight's start when one is given) and, with `runGiveAction`, its
// OnGiveAction runs; emptying the tray is the caller's. With nobody waiting for it the tray's food node
// shakes, unless the Helper booster is selected. True when a customer took it.
bool HandOver(TrayContainer& from, Brasswick::Panterra::Core::Food::FoodProduct& product, Engine::GameObject* parent,
              Panterra::Controller::GameplayController* level, const Receive& receive, Rule rule = &Matches,
              bool runGiveAction = true);

}  // namespace GiveRules

class TrayGive : public TrayContainer, public Brasswick::Panterra::Core::Food::IGive {
public:
    Engine::Ref<Engine::GameObject> _parent;  // optional: the flying product moves under it
    ENGINE_FIELDS_BASE(TrayGive, TrayContainer, _parent)

    VeloraModule::Sound::AudioStructSe audioGive;
    Engine::Ref<Panterra::Controller::GameplayController> gameplayController;

    void Awake() override;
    // The first frame: the level controller.
    void Start() override;

    void GiveProduct() override;
    virtual bool IsGiveable();
    virtual void CustomerReceiveFood(Customer* customer, Brasswick::Panterra::Core::Food::FoodProduct* product,
                                     int productIndex);
    void TaskOnRelease() override;
    void TaskDoubleClick() override;
    bool CheckCanGiveProduct();

protected:
    // The match this tray's give, its check and its double tap use.
    virtual GiveRules::Rule MatchRule() const { return &GiveRules::Matches; }
    // Whether the product's give action runs as it leaves the tray.
    virtual bool RunsGiveAction() const { return true; }
    Brasswick::Panterra::Core::Food::FoodProduct* Product() const;
    Panterra::Controller::GameplayController* Level();
    // The give itself; true when a customer took the product.
    bool GiveToCustomer();
};
