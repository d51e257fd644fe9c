#pragma once
// keyText with the parameters of amountMultilangueParams. Close is the back-key action.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "foundation/popup/PopupBase.h"

class PopupCupcakeNotActive : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    // What the last initialisation gave it.
    Params amountMultilangueParams{};
    std::string keyText{};
    Action actionFindTicket{};
    Action actionExit{};

    virtual void Initialized(const std::string& keyText, Action actionFindTicket, Action actionExit);
};
