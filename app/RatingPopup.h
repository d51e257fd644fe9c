#pragma once
// Asks for a rating; the callback is also the back-key action.
#include <functional>

#include "foundation/popup/PopupBase.h"

class RatingPopup : public PopupBase {
public:
    // What the last initialisation gave it.
    Action callback{};

    virtual void Init(Action callback);
};
