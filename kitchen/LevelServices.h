#pragma once
// Finding the level's services without an exception: null when the registry has no entry (outside a
// level, or in a test that leaves a service out), as well as when the service is gone.
#include "engine/core/GameObject.h"
#include "foundation/core/ServiceLocator.h"

namespace Panterra::Controller {
class GameplayController;
}
namespace Panterra::GameData {
class GameplayDataHandle;
}

namespace Brasswick::Panterra::Core {

// The level-scoped table.
template <class T>
T* FindCache() {
    auto& registry = ServiceLocator::Instance();
    return registry.ContainsCache<T>() ? registry.ResolveCache<T>() : nullptr;
}

// The long-lived table.
template <class T>
T* FindService() {
    auto& registry = ServiceLocator::Instance();
    return registry.Contains<T>() ? registry.Resolve<T>() : nullptr;
}

// The level being played, as the level controller holds it.
::Panterra::GameData::GameplayDataHandle* LevelDataHandle(::Panterra::Controller::GameplayController* level);
// The template of the effect beside a newly available machine or dispenser; null without one.
Engine::Prefab LevelEffectActiveItem(::Panterra::Controller::GameplayController* level);

}  // namespace Brasswick::Panterra::Core
