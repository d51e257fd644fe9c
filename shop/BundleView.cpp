#include "shop/BundleView.h"

ENGINE_COMPONENT(Panterra::Shop::BundleView)
