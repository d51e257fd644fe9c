#pragma once
// Leave the level? OK runs actionOk (the opener leaves for the map); exit (also the back key) closes the
// popup, which destroys it, then runs actionExit. Initialised once, when the opener makes it.
#include <functional>

#include "foundation/popup/PopupBase.h"

namespace Panterra::Utility {
class BaseButton;
}

class PopupQuitInGame : public PopupBase {
public:
    Engine::Ref<Panterra::Utility::BaseButton> buttonExit;
    Engine::Ref<Panterra::Utility::BaseButton> buttonOk;
    ENGINE_FIELDS_BASE(PopupQuitInGame, PopupBase, buttonExit, buttonOk)

    // What the initialisation gave it.
    Action actionOk{};
    Action actionExit{};

    virtual void Initialized(Action actionOk, Action actionExit);
    using PopupBase::Close;
    // Scales out, leaves the stack and is destroyed.
    void Close() { PopupBase::Close({}); }
};
