#pragma once
// Why an upgrade is locked: keyMessage with the parameters of messageMultilanguageParams.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "foundation/popup/PopupBase.h"

class PopupUpgradeLock : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    // What the last initialisation gave it.
    Params messageMultilanguageParams{};
    std::string keyMessage{};
    Action actionOk{};

    virtual void Initialized(const std::string& keyMessage, Action actionOk);
};
