/*
 * Puts this container in the service locator's cache on waking, so the level's dispensers can be
 * looked up.
 */
#include "kitchen/machine/SpawnFoodContainer.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/machine/SpawnFoodMachine.h"

void SpawnFoodContainer::Awake() { ServiceLocator::Instance().RegisterCache<SpawnFoodContainer>(this); }

ENGINE_COMPONENT(SpawnFoodContainer)
