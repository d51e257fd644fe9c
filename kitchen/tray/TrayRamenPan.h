#pragma once
// The ramen pan: noodles cook in their pan view, and once tapped out they go into the bowl in bowl view.
// Its avoid-burn mark shows only once the noodles are cooked.
#include "engine/base/Event.h"
#include "kitchen/tray/TrayCook.h"

class TrayRamenPan : public TrayCook {
public:
    ENGINE_FIELDS_BASE(TrayRamenPan, TrayCook)

    // When a food on it is cooked and its burn clock starts; never for an empty slot.
    Engine::Event<> onStartBurning;

    void TaskOnRelease() override;
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;
};
