#include "shop/ShopBoosterController.h"

#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(Panterra::Shop::ShopBoosterController)
