#include "shop/BundleView.h"

#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(Panterra::Shop::BundleView)
