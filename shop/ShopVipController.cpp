/*
 * Counts tab refreshes, including the one that each Initialize call makes.
 */
#include "shop/ShopVipController.h"

#include "engine/core/ComponentRegistrar.h"

namespace Panterra::Shop {

void ShopVipController::UpdateVip() { ++updates; }

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::ShopVipController)
