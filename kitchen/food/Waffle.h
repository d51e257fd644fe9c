#pragma once
// A waffle: its ring shows with its picture and goes when the waffle tray hands it over.
#include "kitchen/food/FoodProduct.h"

namespace Brasswick::Panterra::Core::Food {

class Waffle : public FoodProduct {
public:
    Engine::Ref<Engine::GameObject> waffleRing;
    ENGINE_FIELDS_BASE(Waffle, FoodProduct, waffleRing)

    void SetImage() override;
    void OnGive();
};

}  // namespace Brasswick::Panterra::Core::Food
