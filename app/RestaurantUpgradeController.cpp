#include "app/RestaurantUpgradeController.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"

void RestaurantUpgradeController::Initialized() {
    ++initializations;
    ServiceLocator::Instance().Register<RestaurantUpgradeController>(this);
}

void RestaurantUpgradeController::OnDestroy() { ServiceLocator::Instance().Remove<RestaurantUpgradeController>(this); }

ENGINE_COMPONENT(RestaurantUpgradeController)
