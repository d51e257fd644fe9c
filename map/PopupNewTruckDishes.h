#pragma once
// A new restaurant's dishes, with the parameters of messageMultilangueParams.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "foundation/popup/PopupBase.h"

class PopupNewTruckDishes : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    // What the last initialisation gave it.
    Params messageMultilangueParams{};
    std::string keyMessage{};
    std::string keyNewTruck{};
    std::string imageNewTruck{};
    int valueLive{};
    Action actionOk{};
    Action actionExit{};

    virtual void Initialized(const std::string& keyMessage, const std::string& keyNewTruck,
                             const std::string& imageNewTruck, int valueLive, Action actionOk, Action actionExit);
};
