#pragma once
// Notices on or off. It opens the settings popup again when it closes.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupNotificationSetting : public PopupBase {
public:
    void Awake() override;
    // Closes, then shows the settings popup again.
    void Close(Action action) override;
};
