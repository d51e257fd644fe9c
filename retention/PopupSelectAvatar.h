#pragma once
// The avatar choice; onSelectAvatarFinish runs when the choice is confirmed (also the back key).
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupSelectAvatar : public PopupBase {
public:
    // What the last initialisation gave it.
    Action onSelectAvatarFinish{};
    int resetPositions = 0;  // how often the list was scrolled back

    virtual void Initialize();
    // Scrolls the list back to its start.
    void ResetPosition() { ++resetPositions; }
};
