#pragma once
// The infinite-lives time. OK hides the popup and then runs actionOk.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupInfinityLive : public PopupBase {
public:
    // What the last initialisation gave it.
    int liveValue{};
    Action actionOk{};

    virtual void Initialized(int liveValue, Action actionOk);
};
