#pragma once
// A cooking tray whose tap moves the cooked product to an empty tray of another machine.
#include <functional>

#include "kitchen/tray/TrayCook.h"

class TrayCookProduct : public TrayCook {
public:
    ENGINE_FIELDS_BASE(TrayCookProduct, TrayCook)

    // When the food is cooked, that is when its burn clock starts; tutorial steps listen to it.
    std::function<void()> onStartBurning;

    void TaskOnRelease() override;
    void Cooked() override;
};
