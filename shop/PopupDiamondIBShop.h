#pragma once
// The diamond packs when diamonds run short: a completed purchase hides it and runs actionBuyComplete.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupDiamondIBShop : public PopupBase {
public:
    // What the last initialisation gave it.
    Action actionExit{};
    Action actionBuyComplete{};

    virtual void Initialized(Action actionExit, Action actionBuyComplete);
};
