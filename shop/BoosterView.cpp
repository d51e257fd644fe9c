#include "shop/BoosterView.h"

#include <string>

#include "engine/core/ComponentRegistrar.h"

namespace Panterra::Shop {

void BoosterView::SetTextNornal() {
    if (Engine::Text* text = cost.Get()) text->SetText(std::to_string(cost_));
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::BoosterView)
