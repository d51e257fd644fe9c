#include "level/CustomerController.h"

#include "foundation/core/ServiceLocator.h"

void CustomerController::Awake() { ServiceLocator::Instance().RegisterCache<CustomerController>(this); }

ENGINE_COMPONENT(CustomerController)
