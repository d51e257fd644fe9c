#pragma once
// The friends. Exit is the back-key action.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupFriend : public PopupBase {
public:
    // What the last initialisation gave it.
    int resetPositions = 0;  // how often the list was scrolled back
    Action onExit{};

    virtual void Initialize(Action onExit);
    // Scrolls the lists back to their start.
    void ResetPosition() { ++resetPositions; }
};
