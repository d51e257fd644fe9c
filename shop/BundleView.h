#pragma once
// One bundle of the shop. For now it holds its buy button, the origin of the bundle's reward fly-in; the
// labels and booster views come with the shop's catalogue views.
#include "engine/core/GameObject.h"
#include "foundation/button/BaseButton.h"

namespace Panterra::Shop {

class BundleView : public Engine::Component {
public:
    Engine::Ref<Panterra::Utility::BaseButton> purchase;
    ENGINE_FIELDS(BundleView, purchase)
};

}  // namespace Panterra::Shop
