#pragma once
// The pizza preparation tray: it always holds a pizza base for the player to top, and a tap slides a
// topped pizza into a free oven tray, after which a new base is laid out.
#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "kitchen/tray/TrayContainer.h"

class TrayPizza : public TrayContainer {
public:
    Panterra::GameData::EFood foodType = Panterra::GameData::EFood::None;                  // the base
    Panterra::GameData::EMachine machineDestination = Panterra::GameData::EMachine::None;  // the oven
    ENGINE_FIELDS_BASE(TrayPizza, TrayContainer, foodType, machineDestination)

    // The first frame lays out a base.
    void Start() override;
    // A pizza with no cookable topping, or a full oven: it stays.
    void TaskOnRelease() override;
    // When this tray is empty, a copy of the level's base template into the first free tray of the
    // preparation plate, at tray scale. A level without such a template never shows a base.
    void CheckToSpawnPizza();
};
