#pragma once
// The VIP plan of 1, 3 or 6 months. Cancel is the back-key action.
#include <functional>
#include <string>

#include "foundation/popup/PopupBase.h"

class ScupscriptionDetails : public PopupBase {
public:
    // What the last initialisation gave it.
    std::string idProduct{};
    std::string month{};
    std::string cost{};
    Action buy{};

    virtual void Init(const std::string& idProduct, const std::string& month, const std::string& cost, Action buy);
};
