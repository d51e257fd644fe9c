#pragma once
// The level's pause: the restaurant's decorations and the title keyLevel with levelMultilanguageParams. Continue (also
// the back key) runs actionContinue.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "foundation/popup/PopupBase.h"

class PopupPauseInGame : public PopupBase {
public:
    using Params = std::vector<Engine::FormatArg>;

    // What the last initialisation gave it.
    Params levelMultilanguageParams{};
    std::string restaurant{};
    std::string keyLevel{};
    Action actionContinue{};
    Action actionBackToMap{};

    virtual void Initialized(const std::string& restaurant, const std::string& keyLevel, Action actionContinue,
                             Action actionBackToMap);
};
