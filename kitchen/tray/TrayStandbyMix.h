#pragma once
// A standby tray: it holds a ready ingredient until its tap area mixes it into the dish waiting on the
// destination machine. A tap on the tray itself does nothing.
#include "data/gamedata/EMachine.h"
#include "kitchen/tray/TrayContainer.h"

class TrayStandbyMix : public TrayContainer {
public:
    Panterra::GameData::EMachine machineDestination = Panterra::GameData::EMachine::None;
    ENGINE_FIELDS_BASE(TrayStandbyMix, TrayContainer, machineDestination)

    // Into the first dish of the destination that takes it; without one the ingredient stays.
    void MixFoodOnTray();
};
