#pragma once
// A customer of the level: the spawner gives it a stand, a look, an order mode and a number; it walks in
// to its stand, stands, leaves the stand and walks out to a wall, which removes it. What the kitchen's
// hand-over needs is here too: what is still to be served, the patience left and the order bubble. The
// order, the patience and the moods grow here; subclasses may replace the walks.
#include <string>
#include <vector>

#include "data/gamedata/Int2Serialize.h"
#include "data/gamedata/ProductData.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "level/ECustomerRegisterFoodMode.h"
#include "level/ECustomerState.h"
#include "level/EDirection.h"

namespace Brasswick::Panterra::Core::Food {
class FoodProduct;
}
class CustomerController;

class Customer : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> OrderPanel;  // the order bubble; its animator has the trigger "scale"
    float totalWaitTime = 0;                      // patience capacity, seconds
    ENGINE_FIELDS(Customer, OrderPanel, totalWaitTime)

    float _waitTimeLeft = 0;  // within [0, totalWaitTime]
    std::vector<::Panterra::GameData::ProductData> FoodOrder;  // still to be served, in order
    int idCustomer = -1;                                        // the look worn, given by the spawner
    ECustomerState customerState = ECustomerState::NONE;
    EDirection _directionCome = EDirection::Right;
    EDirection _directionLeave = EDirection::Left;
    bool _isAngryByTimerMission = false;
    bool _isMoveOut = false;
    ::Panterra::GameData::Int2Serialize StandPosition;  // key = stand number
    int CustomerID = 0;                                  // its number in the level, from 1
    ECustomerRegisterFoodMode customerRegisterFoodType = ECustomerRegisterFoodMode::Auto;

    static constexpr float kWalkSpeed = 250;  // units per second

    void OnDisable() override;

    float GetWaitTime() const { return _waitTimeLeft; }
    // The position of the first item equal to `item`, -1 when there is none.
    int IndexOfProductOrder(const ::Panterra::GameData::ProductData& item) const;
    // Serves the item at `index` with the product handed over from the tray at `position`. The item leaves
    // FoodOrder at once, so a second hand-over sees the order as this one left it. An index outside the
    // order is logged and serves nothing. The product stays the caller's.
    virtual void ReceivedFood(int index, Brasswick::Panterra::Core::Food::FoodProduct* product,
                              Engine::Transform* position);

    // Takes the stand and walks in from the container's edge; nothing when no spawner is registered.
    virtual void Initialized(::Panterra::GameData::Int2Serialize stand);
    // The same, then placed at `localPosition` (scripted customers).
    virtual void Initialized(::Panterra::GameData::Int2Serialize stand, Engine::Vector3 localPosition);
    // Wears the look (a skeleton data set by asset key) on its skeleton, when it has one.
    virtual void SetSkeleton(const std::string& skeletonDataAsset);
    // At the stand: joins the spawner's standing customers (once); may be called again.
    virtual void Stand();
    // Leaves the stand once: frees it, is counted out, and the spawner schedules the next customer.
    virtual void Leave();
    // Walks out to the side of its stand (stands 1 and 2 to the left, 3 and 4 to the right).
    virtual void TransitionCustomer();
    void SetAngryByTimerMission(bool value) { _isAngryByTimerMission = value; }

protected:
    CustomerController* Spawner() const;
    Engine::Task<> WalkIn();
    Engine::Task<> WalkOut();
    Engine::TaskHandle walk_;
};
