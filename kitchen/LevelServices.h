#pragma once
// The level's own look-ups beyond the registry's (FindService and FindCache, in foundation/core/ServiceLocator.h).
#include "engine/core/GameObject.h"

namespace Panterra::Controller {
class GameplayController;
}
namespace Panterra::GameData {
class GameplayDataHandle;
}

namespace Brasswick::Panterra::Core {

// The level being played, as the level controller holds it.
::Panterra::GameData::GameplayDataHandle* LevelDataHandle(::Panterra::Controller::GameplayController* level);
// The template of the effect beside a newly available machine or dispenser; null without one.
Engine::Prefab LevelEffectActiveItem(::Panterra::Controller::GameplayController* level);

}  // namespace Brasswick::Panterra::Core
