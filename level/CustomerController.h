#pragma once
// The customer spawner of a level, registered in the level-scoped table while its scene is loaded. It
// decides when the next customer comes (a first round of 2, 3, 2 and 2 seconds, then the level's filling
// time), which free stand it takes and which look it wears, creates it, keeps the standing and present
// customers and the level controller's customer counts, and ends Time and Customer levels once the last
// customer has reached a wall. Its start must follow the level controller's (the controller comes first
// in the scene), because it copies the customers still to come from it.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/gamedata/Int2Serialize.h"
#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "level/Customer.h"
#include "level/CustomerData.h"
#include "level/ECustomerControllerSpawnState.h"

class BoosterController;
namespace Panterra::Controller {
class GameplayController;
}
namespace VeloraModule::Timer {
class Timer;
}

class CustomerController : public Engine::Component {
public:
    CustomerController();
    ~CustomerController() override;

    // Key = stand number 1..4, value 0 free / 1 taken. A stand choice reorders it: find stands by key.
    std::vector<::Panterra::GameData::Int2Serialize> CustomerStands{{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    CustomerData customerData;
    Engine::Prefab customerModel;                                      // the customer template (tagged "Customer")
    std::vector<Engine::Ref<Engine::GameObject>> customerDestination;  // stand markers: index = stand - 1
    std::vector<Engine::Ref<Engine::GameObject>> lollipopBottlePosition;
    Engine::Ref<Engine::GameObject> customerContainer;  // parent of the customers; half its width is the edge
    std::vector<Engine::Prefab> foodCustomerOrders;     // one order picture per product, matched by its productID
    Engine::Prefab profitObject;                        // the coin that drops at a paying customer
    Engine::Prefab tipObject;                           // the tip label
    ENGINE_FIELDS(CustomerController, customerData, customerModel, customerDestination, lollipopBottlePosition,
                  customerContainer, foodCustomerOrders, profitObject, tipObject)

    std::vector<std::string> customerSkeletons;  // the looks in use (customerData.androidCustomer)
    int queueCustomerSpawn = 0;                  // customers that may still be created
    int customerMax = 0;                         // most customers standing at once
    int totalCustomerSpawned = 0;                // created by the countdowns and by tutorials
    int customerSpawnedCounter = 0;              // created since the level began or the last continue offer
    std::array<float, 4> firstRoundFillingTime{2, 3, 2, 2};
    float customerFillingTime = 0;
    static constexpr Engine::Vector3 OUTSIZE_POS{999, 999, 999};

    // At their stand, in the order they arrived; every customer present. Members that are gone are skipped.
    Engine::WeakList<Customer> ListStandingCustomer;
    Engine::WeakList<Customer> ListTotalCustomer;
    ECustomerControllerSpawnState SpawnState = ECustomerControllerSpawnState::CanSpawn;
    std::vector<int> _listCustomerId;  // looks worn by the customers present

    std::vector<::Panterra::GameData::Int2Serialize>& CustomerStandsProperty() { return CustomerStands; }
    int& QueueCustomerSpawn() { return queueCustomerSpawn; }
    int& TotalCustomerSpawned() { return totalCustomerSpawned; }
    int& CustomerSpawnedCounter() { return customerSpawnedCounter; }
    // The pending spawn countdowns, oldest first.
    std::vector<VeloraModule::Timer::Timer*> ListCustomerFillingTimer() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Schedules at most one customer.
    void SpawnCustomer();
    float CalculateCustomerFillingTime() const;
    // Stops and drops every pending countdown; none creates a customer.
    void CancelSpawnCustomer();
    void PauseTimeSpawnCustomer(bool isPause);
    // When a countdown ends: a customer for a random free stand, while the queue holds any.
    void CreateCustomer(Engine::GameObject* container);
    // A customer for a stand already taken.
    void CreateCustomer(Engine::GameObject* container, ::Panterra::GameData::Int2Serialize stand);
    // A scripted customer placed at localPosition; the caller sets its order, queue and counters.
    Customer* CreateCustomer(Engine::GameObject* container, ::Panterra::GameData::Int2Serialize stand,
                             Engine::Vector3 localPosition);
    // A random free stand, marked taken; none when all are taken.
    std::optional<::Panterra::GameData::Int2Serialize> GetCustomerStandPosition();
    // A customer from the pool (an idle one first), under the container, parked at OUTSIZE_POS, active.
    Customer* GetCustomer(Engine::GameObject* container);
    // The order picture of a product (by the productID its template carries), nullptr when there is none.
    const Engine::Prefab* OrderPictureTemplate(int productId);
    // The template's own scale.
    Engine::Vector3 OrderPictureScale(const Engine::Prefab& picture) const;
    // A random look that nobody present wears (any look when all are worn).
    void SetSkeleton(Customer* customer);
    void UpdateCustomerAmount();
    void DecreaseCustomer();
    void ClearPosition(::Panterra::GameData::Int2Serialize stand);
    // A customer reached a wall: its look is free again, it is no longer present, and it goes back to the
    // pool; a Time or Customer level may end here.
    void RemoveCustomer(Customer* customer);
    void CustomerOut();
    // Back to the pool: deactivated and parked under it for the next GetCustomer.
    void DestroyCustomer(Customer* customer);
    // A customer ran out of patience on a level whose sub-mission is Leave or Bonus: the level ends (after
    // the angry-customer tutorial); nothing on other levels.
    void CustomerLeaveSubmission(Engine::Vector3 worldPosition);
    // Every present customer back to the pool; the lists stay.
    virtual void CleanUp();

    // A stand marker's position in the container's space.
    Engine::Vector3 StandLocalPosition(int standNumber) const;

private:
    struct FillingTimer;
    ::Panterra::Controller::GameplayController* Level() const;
    std::vector<std::unique_ptr<FillingTimer>> listCustomerFillingTimer;
    std::vector<std::unique_ptr<FillingTimer>> retired_;  // freed at the next Update, never inside their handlers
    std::map<int, std::size_t> orderPictures_;            // product id to entry of foodCustomerOrders
    bool orderPicturesRead_ = false;
    Engine::Ref<::Panterra::Controller::GameplayController> _gameplayController;
    Engine::Ref<BoosterController> boosterController;
};
