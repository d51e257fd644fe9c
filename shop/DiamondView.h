#pragma once
// One diamond pack of the shop. For now it holds its buy button, the origin of the pack's reward fly-in; the
// labels and marks come with the shop's catalogue views.
#include "engine/core/GameObject.h"
#include "foundation/button/BaseButton.h"

namespace Panterra::Shop {

class DiamondView : public Engine::Component {
public:
    Engine::Ref<Panterra::Utility::BaseButton> purchase;
    ENGINE_FIELDS(DiamondView, purchase)
};

}  // namespace Panterra::Shop
