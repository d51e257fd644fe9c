#include "tests/kitchen/TestKitchenParts.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(KitchenTesting::TestGiveTray)
ENGINE_COMPONENT(KitchenTesting::TestSushiRice)
ENGINE_COMPONENT(KitchenTesting::TestSushiTopping)
ENGINE_COMPONENT(KitchenTesting::TestSashimiBase)
ENGINE_COMPONENT(KitchenTesting::TestSashimiCut)
