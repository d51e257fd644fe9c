#include "shop/DiamondView.h"

#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(Panterra::Shop::DiamondView)
