#pragma once
// One support booster for diamonds, or an ad (saveMe). Exit is the back-key action.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class PopupConfirmBuySupportBooster : public PopupBase {
public:
    // What the last initialisation gave it.
    std::string keyTitle{};
    std::string keyDescription{};
    std::string keyName{};
    std::string iconMission{};
    std::string iconBooster{};
    int value{};
    int cost{};
    Action actionBuy{};
    Action saveMe{};
    Action actionExit{};

    virtual void Initialized(const std::string& keyTitle, const std::string& keyDescription, const std::string& keyName,
                             const std::string& iconMission, const std::string& iconBooster, int value, int cost,
                             Action actionBuy, Action saveMe, Action actionExit);
};
