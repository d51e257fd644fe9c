#pragma once
// The omelette pan: it fries an omelette, and a tap on a cooked one puts a fresh omelette from the level's
// template into the bento waiting for it; the pan's own omelette is then thrown out.
#include "engine/base/Event.h"
#include "kitchen/tray/TrayCook.h"

class TrayBentoOmelettePan : public TrayCook {
public:
    ENGINE_FIELDS_BASE(TrayBentoOmelettePan, TrayCook)

    // When a food on it is cooked and its burn clock starts; never for an empty slot.
    Engine::Event<> onStartBurning;

    // Only a cooked omelette, and only into a bento that waits for it; else it stays.
    void TaskOnRelease() override;
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;
};
