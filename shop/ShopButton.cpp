#include "shop/ShopButton.h"

#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(ShopButton)
