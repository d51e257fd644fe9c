#pragma once
// The shop's booster tab. For now it holds the container its booster items are built under; the catalogue
// comes with the shop's views.
#include "engine/core/GameObject.h"

namespace Panterra::Shop {

class ShopBoosterController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> container;
    ENGINE_FIELDS(ShopBoosterController, container)
};

}  // namespace Panterra::Shop
