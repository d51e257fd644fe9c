#pragma once
// The tap area of a group of standby trays: each tap mixes the first tray that holds an ingredient.
#include <vector>

#include "foundation/button/BaseButton.h"
#include "kitchen/tray/TrayStandbyMix.h"

class TrayStandbyMixTapHandle : public Panterra::Utility::BaseButton {
public:
    std::vector<Engine::Ref<TrayStandbyMix>> trays;
    ENGINE_FIELDS_BASE(TrayStandbyMixTapHandle, BaseButton, trays)

    virtual void TapHandle();
    void TaskOnRelease() override;
};
