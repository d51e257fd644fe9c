#pragma once
// The settings popup: sound switches, the account button, the avatar and the tabs. Exit closes it.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupSetting : public PopupBase {
public:
    // What the last initialisation gave it.
    bool isMusic{};
    bool isSfx{};
    Action actionMusic{};
    Action actionSfx{};
    Action actionExit{};
    Action actionFacebook{};

    virtual void Initialized(bool isMusic, bool isSfx, Action actionMusic, Action actionSfx, Action actionExit,
                             Action actionFacebook);
};
