#pragma once
// A trigger beyond the stands at each side of the screen: a customer that walks into it has left the
// level and is removed by the spawner.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

class WallCustomer : public Engine::Component, public Engine::ITriggerListener2D {
public:
    // Only objects tagged "Customer" that carry a Customer; nothing while no spawner is registered.
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};
