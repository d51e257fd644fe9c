#pragma once
// Leave the level? OK runs actionOk and leaves the popup open; exit (also the back key) closes the popup, then runs
// actionExit.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupQuitInGame : public PopupBase {
public:
    // What the last initialisation gave it.
    Action actionOk{};
    Action actionExit{};

    virtual void Initialized(Action actionOk, Action actionExit);
};
