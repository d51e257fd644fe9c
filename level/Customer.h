#pragma once
// A customer at the counter, as far as the kitchen's hand-over needs it: what is still to be served, the
// patience left and the order bubble. Its arrival, reactions and payment grow here.
#include <vector>

#include "data/gamedata/ProductData.h"
#include "engine/core/GameObject.h"

namespace Brasswick::Panterra::Core::Food {
class FoodProduct;
}

class Customer : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> OrderPanel;  // the order bubble; its animator has the trigger "scale"
    float totalWaitTime = 0;                      // patience capacity, seconds
    float _waitTimeLeft = 0;                      // within [0, totalWaitTime]
    std::vector<::Panterra::GameData::ProductData> FoodOrder;  // still to be served, in order
    ENGINE_FIELDS(Customer, OrderPanel, totalWaitTime)

    float GetWaitTime() const { return _waitTimeLeft; }
    // The position of the first item equal to `item`, -1 when there is none.
    int IndexOfProductOrder(const ::Panterra::GameData::ProductData& item) const;
    // Serves the item at `index` with the product handed over from the tray at `position`. The item leaves
    // FoodOrder at once, so a second hand-over sees the order as this one left it. An index outside the
    // order is logged and serves nothing. The product stays the caller's.
    virtual void ReceivedFood(int index, Brasswick::Panterra::Core::Food::FoodProduct* product,
                              Engine::Transform* position);
};
