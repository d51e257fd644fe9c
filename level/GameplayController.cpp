#include "level/GameplayController.h"

#include "foundation/core/ServiceLocator.h"

namespace Panterra::Controller {

void GameplayController::Awake() { ServiceLocator::Instance().RegisterCache<GameplayController>(this); }

}  // namespace Panterra::Controller

ENGINE_COMPONENT(Panterra::Controller::GameplayController)
