#include "data/MenuController.h"

#include "foundation/core/ServiceLocator.h"
#include "engine/core/ComponentRegistrar.h"

namespace Panterra::Controller {

void MenuController::Awake() { ServiceLocator::Instance().Register<MenuController>(this); }

void MenuController::OnDestroy() {
    ServiceLocator::Instance().Remove<MenuController>(this);
}

// The country data loading grows here (the load, the addressable scene released, the scene "menu").
void MenuController::DoSelectionCountry() {}

const GameData::RestaurantData* MenuController::FindRestaurant(const std::string& type) const {
    for (const auto& r : restaurantDatas)
        if (r.type == type) return &r;
    return nullptr;
}

}  // namespace Panterra::Controller

ENGINE_COMPONENT(Panterra::Controller::MenuController)
