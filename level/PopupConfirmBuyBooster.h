#pragma once
// A booster pack to buy for diamonds, or with isInfo only its description. Exit is the back-key action.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class PopupConfirmBuyBooster : public PopupBase {
public:
    // What the last initialisation gave it.
    std::string type{};
    std::string title{};
    std::string icon{};
    int value{};
    int cost{};
    std::string description{};
    Action actionBuy{};
    Action actionExit{};
    bool isInfo{};

    virtual void Initialized(const std::string& type, const std::string& title, const std::string& icon, int value,
                             int cost, const std::string& description, Action actionBuy, Action actionExit,
                             bool isInfo);
};
