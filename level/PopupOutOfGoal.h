#pragma once
// Offers an owned support booster ("x" and the count) when a goal is out of reach. Exit is the back-key action.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class PopupOutOfGoal : public PopupBase {
public:
    // What the last initialisation gave it.
    std::string keyTitle{};
    std::string keyDescription{};
    std::string keyName{};
    std::string icon{};
    int numberBooster{};
    Action actionOk{};
    Action actionExit{};

    virtual void Initialized(const std::string& keyTitle, const std::string& keyDescription, const std::string& keyName,
                             const std::string& icon, int numberBooster, Action actionOk, Action actionExit);
};
