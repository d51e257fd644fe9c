#pragma once
// A tap area over a group of give trays: it gives at once from the first tray that is ready.
#include <vector>

#include "foundation/button/BaseButton.h"
#include "kitchen/tray/TrayContainer.h"

class TrayGiveTapHandle : public Panterra::Utility::BaseButton {
public:
    std::vector<Engine::Ref<TrayContainer>> trays;
    ENGINE_FIELDS_BASE(TrayGiveTapHandle, BaseButton, trays)

    virtual void TapHandle();
    void TaskOnRelease() override;
};
