#pragma once
// A cooking tray whose tap mixes the cooked ingredient into the dish waiting on another machine.
#include "kitchen/tray/TrayCook.h"

class TrayCookFood : public TrayCook {
public:
    ENGINE_FIELDS_BASE(TrayCookFood, TrayCook)
    void TaskOnRelease() override;
};
