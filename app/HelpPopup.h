#pragma once
// The help pages. It sets itself up when it starts and opens the settings popup again when it closes.
#include <functional>

#include "foundation/popup/PopupBase.h"

class HelpPopup : public PopupBase {
public:
    void Awake() override;
    // Closes, then shows the settings popup again.
    void Close(Action action) override;
};
