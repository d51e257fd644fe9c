#pragma once
// A cooking tray whose tap moves the cooked product to an empty tray of another machine.
#include "engine/base/Event.h"
#include "kitchen/tray/TrayCook.h"

class TrayCookProduct : public TrayCook {
public:
    ENGINE_FIELDS_BASE(TrayCookProduct, TrayCook)

    // When a food on it is cooked, that is when its burn clock starts; tutorial steps add, remove and clear
    // their listeners. Never raised for an empty slot.
    Engine::Event<> onStartBurning;

    void TaskOnRelease() override;
    void Cooked() override;
};
