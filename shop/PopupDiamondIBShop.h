#pragma once
// The diamond packs when diamonds run short: a completed purchase hides it and runs actionBuyComplete.
// Until the packs are listed it shows one line saying diamonds are short and its exit button, which (and
// the back key) hides it and runs actionExit: the caller's way back to what sent the player here.
#include <functional>

#include "foundation/popup/PopupBase.h"

namespace Panterra::Utility {
class BaseButton;
}

class PopupDiamondIBShop : public PopupBase {
public:
    Engine::Ref<Panterra::Utility::BaseButton> buttonExit;
    ENGINE_FIELDS_BASE(PopupDiamondIBShop, PopupBase, buttonExit)

    // What the last initialisation gave it.
    Action actionExit{};
    Action actionBuyComplete{};

    virtual void Initialized(Action actionExit, Action actionBuyComplete);
    // Hides the popup and runs actionExit.
    void Exit();
};
