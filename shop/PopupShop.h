#pragma once
// The shop: tabs 0 diamonds, 1 boosters, 2 bundles, 3 VIP. The first opening (isInit false) builds the tab's content.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupShop : public PopupBase {
public:
    int builtContent = 0;  // how often a first opening built the tab's content

    // What the last initialisation gave it.
    Action actionExit{};
    int index{};
    bool isInit{};

    virtual void Initialized(Action actionExit, int index, bool isInit);
};
