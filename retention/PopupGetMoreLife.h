#pragma once
// More lives: refill, ask friends, watch an ad. The exit button is the back-key action.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupGetMoreLife : public PopupBase {
public:
    // What the last initialisation gave it.
    Action actionRefill{};
    Action actionFacebookAsk{};
    Action actionWatchAd{};
    Action actionExit{};

    virtual void Initialized(Action actionRefill, Action actionFacebookAsk, Action actionWatchAd, Action actionExit);
};
