#pragma once
// The feedback form; the second form also turns the first rateStars stars on. Close is the back-key action.
#include <functional>

#include "foundation/popup/PopupBase.h"

class FeedBackPopup : public PopupBase {
public:
    // What the last initialisation gave it.
    Action action{};
    int rateStars{};

    virtual void Init(Action action);
    virtual void Init(int rateStars, Action action);
};
