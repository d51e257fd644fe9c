#pragma once
// The infinite-lives time a restaurant's gate grants. OK hides the popup and then runs actionOk; the back
// key presses OK.
#include <functional>

#include "foundation/popup/PopupBase.h"

namespace Panterra::Utility {
class BaseButton;
}
class LanguageTextManager;

class PopupInfinityLive : public PopupBase {
public:
    Engine::Ref<LanguageTextManager> liveValue;  // "Time_short" with the duration
    Engine::Ref<Panterra::Utility::BaseButton> buttonOk;
    ENGINE_FIELDS_BASE(PopupInfinityLive, PopupBase, liveValue, buttonOk)

    // What the last initialisation gave it.
    int liveMinutes{};
    Action actionOk{};

    // liveValue in minutes.
    virtual void Initialized(int liveValue, Action actionOk);
};
