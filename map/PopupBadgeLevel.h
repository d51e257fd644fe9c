#pragma once
// A badge won, with the parameters of messageMultilangueParams. Exit is the back-key action.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "foundation/popup/PopupBase.h"

class PopupBadgeLevel : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    // What the last initialisation gave it.
    Params messageMultilangueParams{};
    std::string keyTitle{};
    std::string keyMessage{};
    std::string iconBadge{};
    Action actionOk{};
    Action actionExit{};

    virtual void Initialized(const std::string& keyTitle, const std::string& keyMessage, const std::string& iconBadge,
                             Action actionOk, Action actionExit);
};
