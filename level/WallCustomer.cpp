/*
 * Filters the objects entering the trigger by tag and then by component, and hands a customer it
 * finds to the cached CustomerController, which does the removal.
 */
#include "level/WallCustomer.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "level/Customer.h"
#include "level/CustomerController.h"

void WallCustomer::OnTriggerEnter2D(Engine::Collider2D& other) {
    Engine::GameObject& g = other.gameObject();
    if (!g.CompareTag("Customer")) return;
    Customer* customer = g.GetComponent<Customer>();
    if (!customer) return;
    if (CustomerController* spawner = FindCache<CustomerController>()) spawner->RemoveCustomer(customer);
}

ENGINE_COMPONENT(WallCustomer)
