#include "map/RealMenuController.h"

#include "engine/base/Log.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"

void RealMenuController::Awake() { ServiceLocator::Instance().Register<RealMenuController>(this); }

void RealMenuController::OnDestroy() { ServiceLocator::Instance().Remove<RealMenuController>(this); }

void RealMenuController::CallbackToUpgrade(std::function<void()> callBack) {
    Engine::LogError("Upgrade!!!");
    if (callBack) callBack();
}

ENGINE_COMPONENT(RealMenuController)
