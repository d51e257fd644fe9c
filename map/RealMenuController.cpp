#include "map/RealMenuController.h"

#include "foundation/core/ServiceLocator.h"
#include "engine/core/ComponentRegistrar.h"

void RealMenuController::Awake() { ServiceLocator::Instance().Register<RealMenuController>(this); }

void RealMenuController::OnDestroy() { ServiceLocator::Instance().Remove<RealMenuController>(this); }

ENGINE_COMPONENT(RealMenuController)
