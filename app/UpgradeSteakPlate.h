#pragma once
// The steak plates' item: the fish plates follow its level (they have no item of their own).
#include "app/UpgradeMachine.h"

class UpgradeSteakPlate : public UpgradeMachine {
public:
    ENGINE_FIELDS_BASE(UpgradeSteakPlate, UpgradeMachine)

    void UpgradeItem(const std::string& type, bool isFood) override;
};
