#pragma once
// Sits on a restaurant's upgrade board: Initialized readies the board's upgrade items and registers it in
// the long-lived table, where the items find it.
#include "engine/core/GameObject.h"

class RestaurantUpgradeController : public Engine::Component {
public:
    int initializations = 0;  // how often the upgrade screen readied this board

    virtual void Initialized();
    void OnDestroy() override;
};
