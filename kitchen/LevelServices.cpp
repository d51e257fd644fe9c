/*
 * Looks up things of the level being played, with an answer for a null controller too.
 */
#include "kitchen/LevelServices.h"

#include "foundation/core/ServiceLocator.h"

#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"

namespace Brasswick::Panterra::Core {

using ::Panterra::Controller::GameplayController;
using ::Panterra::GameData::GameplayDataHandle;

// A level's own answer is returned as it is, null included; the registry is asked only when there
// is no level.
GameplayDataHandle* LevelDataHandle(GameplayController* level) {
    return level ? level->DataHandle() : FindService<GameplayDataHandle>();
}

Engine::Prefab LevelEffectActiveItem(GameplayController* level) {
    return level ? level->effectActiveItem : Engine::Prefab{};
}

}  // namespace Brasswick::Panterra::Core
