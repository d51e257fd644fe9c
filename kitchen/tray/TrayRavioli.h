#pragma once
// A rack slot of the ravioli station: a tap places a copy of its food on the destination machine and, when
// that worked, empties itself; every removal tells the listeners (the station refills through it).
#include "data/gamedata/EMachine.h"
#include "engine/base/Event.h"
#include "kitchen/tray/TrayContainer.h"

class TrayRavioli : public TrayContainer {
public:
    Panterra::GameData::EMachine machineDestination = Panterra::GameData::EMachine::None;
    ENGINE_FIELDS_BASE(TrayRavioli, TrayContainer, machineDestination)

    Engine::Event<> onRemoveFoodAction;

    void TaskOnRelease() override;
    void RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* food) override;
};
