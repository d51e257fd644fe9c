#pragma once
// The coins owned against an upgrade price, with the diamond price to pay instead.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class PopupNotEnoughCoin : public PopupBase {
public:
    // What the last initialisation gave it.
    std::string title{};
    int coin{};
    int coinUpgrade{};
    std::string coinSprite{};
    int diamon{};
    Action actionUpgrade{};
    Action actionExit{};

    virtual void Initialized(const std::string& title, int coin, int coinUpgrade, const std::string& coinSprite,
                             int diamon, Action actionUpgrade, Action actionExit);
};
