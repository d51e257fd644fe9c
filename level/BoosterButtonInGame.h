#pragma once
// A booster button of the level screen: shown with its booster's picture when the booster is unlocked,
// hidden otherwise; a use takes one from the stock.
#include "engine/core/GameObject.h"
#include "level/BoosterButton.h"

class BoosterButtonInGame : public BoosterButton {
public:
    Engine::Ref<BoosterController> boosterController;
    ENGINE_FIELDS_BASE(BoosterButtonInGame, BoosterButton, boosterController)  // found at start when left out

    void Start() override;
    // One from the stock, and the badge refreshed.
    void DoTask() override;
};
