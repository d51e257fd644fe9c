/*
 * Ties the ring's visibility to the waffle: drawing the picture shows it, handing over hides it.
 * Calling SetImage() after OnGive brings the ring back.
 */
#include "kitchen/food/Waffle.h"

#include "engine/core/ComponentRegistrar.h"

namespace Brasswick::Panterra::Core::Food {

void Waffle::SetImage() {
    FoodProduct::SetImage();
    if (Engine::GameObject* ring = waffleRing.Get()) ring->SetActive(true);
}

void Waffle::OnGive() {
    if (Engine::GameObject* ring = waffleRing.Get()) ring->SetActive(false);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::Waffle)
