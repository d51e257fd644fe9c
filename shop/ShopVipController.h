#pragma once
// The shop's VIP tab. For now it only holds the tab's place: the plan's offer and state come with the VIP
// plan.
#include "engine/core/GameObject.h"
#include "shop/IBaseShop.h"

namespace Panterra::Shop {

class ShopVipController : public Engine::Component, public IBaseShop {
public:
    ENGINE_FIELDS(ShopVipController)
    int updates = 0;  // how often the tab was brought up to date

    void Initialize() override { UpdateVip(); }
    // Brings the tab up to the plan's current state.
    void UpdateVip();
};

}  // namespace Panterra::Shop
