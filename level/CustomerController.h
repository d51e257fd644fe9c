#pragma once
// The customer spawner, registered in the level-scoped table while a level runs. The kitchen reads the
// customers standing at the counter; spawning and the stands grow here.
#include "engine/core/GameObject.h"
#include "level/Customer.h"

class CustomerController : public Engine::Component {
public:
    // At their stand, in the order they arrived; members that are gone are skipped.
    Engine::WeakList<Customer> ListStandingCustomer;

    void Awake() override;
    // Despawns every customer of the level (the way back to the map).
    virtual void CleanUp();
};
