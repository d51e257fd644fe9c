#pragma once
// The cupcake shop's level-up. Close is the back-key action.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupCupcakeLevelUp : public PopupBase {
public:
    // What the last initialisation gave it.
    int currentLevel{};
    int diamondForUpgrade{};
    Action actionUpgrade{};
    Action actionExit{};

    virtual void Initialized(int currentLevel, int diamondForUpgrade, Action actionUpgrade, Action actionExit);
};
