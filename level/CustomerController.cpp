#include "level/CustomerController.h"

#include "foundation/core/ServiceLocator.h"
#include "engine/core/ComponentRegistrar.h"

void CustomerController::Awake() { ServiceLocator::Instance().RegisterCache<CustomerController>(this); }

ENGINE_COMPONENT(CustomerController)
