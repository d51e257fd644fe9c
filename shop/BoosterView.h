#pragma once
// One booster item of the shop's booster tab. For now it holds its price text and the diamond cost it shows;
// the rest of the item comes with the shop's catalogue views.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Panterra::Shop {

class BoosterView : public Engine::Component {
public:
    Engine::Ref<Engine::Text> cost;
    ENGINE_FIELDS(BoosterView, cost)

    // The diamond cost of the item's booster.
    int Cost() const { return cost_; }
    void Cost(int diamonds) { cost_ = diamonds; }
    // The price text shows the diamond cost again (after the booster tutorial showed the item as free).
    void SetTextNornal();

private:
    int cost_ = 0;
};

}  // namespace Panterra::Shop
