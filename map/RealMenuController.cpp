#include "map/RealMenuController.h"

#include "foundation/core/ServiceLocator.h"

void RealMenuController::Awake() { ServiceLocator::Instance().Register<RealMenuController>(this); }

void RealMenuController::OnDestroy() { ServiceLocator::Instance().Remove<RealMenuController>(this); }

ENGINE_COMPONENT(RealMenuController)
