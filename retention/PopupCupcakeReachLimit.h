#pragma once
// keyMessage with messageMultilanguageParams and the stock against the cap of 25. actionExit is the back-key action.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "foundation/popup/PopupBase.h"

class PopupCupcakeReachLimit : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    // What the last initialisation gave it.
    Params messageMultilanguageParams{};
    std::string keyMessage{};
    Action collect{};
    Action actionExit{};

    virtual void Initialize(const std::string& keyMessage, Action collect, Action actionExit);
};
