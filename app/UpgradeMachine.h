#pragma once
// A machine's upgrade item: its pictures come from the board's machine picture set, its level from the
// country's machine upgrade list.
#include "app/UpgradeItemBase.h"
#include "data/gamedata/EMachine.h"
#include "data/gamedata/MachineData.h"

class UpgradeMachine : public UpgradeItemBase {
public:
    Panterra::GameData::EMachine machineType = Panterra::GameData::EMachine::DonutBox;
    ENGINE_FIELDS_BASE(UpgradeMachine, UpgradeItemBase, machineType)

    Panterra::GameData::MachineData Data;

    void GetData() override;

protected:
    std::string Title() const override { return Data.name; }
    std::vector<int> Amounts() const override;
    std::vector<float> TimeCooks() const override;
};
