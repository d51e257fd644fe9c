#include "shop/DiamondView.h"

ENGINE_COMPONENT(Panterra::Shop::DiamondView)
