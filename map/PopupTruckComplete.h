#pragma once
// The rewards of a completed restaurant. OK hides the popup and then runs actionOk; the account button runs
// actionFacebook.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class PopupTruckComplete : public PopupBase {
public:
    // What the last initialisation gave it.
    int valueGem{};
    int valueLive{};
    std::string keyBooster{};
    int valueBooster{};
    Action actionOk{};
    Action actionFacebook{};

    virtual void Initialized(int valueGem, int valueLive, const std::string& keyBooster, int valueBooster,
                             Action actionOk, Action actionFacebook);
};
