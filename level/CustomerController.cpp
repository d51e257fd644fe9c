#include "level/CustomerController.h"

#include "foundation/core/ServiceLocator.h"
#include "engine/core/ComponentRegistrar.h"

void CustomerController::Awake() { ServiceLocator::Instance().RegisterCache<CustomerController>(this); }

// Spawning grows here; until it does there is nothing to despawn.
void CustomerController::CleanUp() {}

ENGINE_COMPONENT(CustomerController)
