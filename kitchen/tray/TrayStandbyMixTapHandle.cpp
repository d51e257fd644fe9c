#include "kitchen/tray/TrayStandbyMixTapHandle.h"
#include "engine/core/ComponentRegistrar.h"

void TrayStandbyMixTapHandle::TapHandle() {
    for (const auto& ref : trays)
        if (TrayStandbyMix* tray = ref.Get(); tray && tray->Food()) {
            // Only the first: an ingredient with no taker still takes this tap.
            tray->MixFoodOnTray();
            return;
        }
}

void TrayStandbyMixTapHandle::TaskOnRelease() { TapHandle(); }

ENGINE_COMPONENT(TrayStandbyMixTapHandle)
