#pragma once
// The macaroon oven's item: the green and the pink ovens follow its level.
#include "app/UpgradeMachine.h"

class UpgradeMacaroonOven : public UpgradeMachine {
public:
    ENGINE_FIELDS_BASE(UpgradeMacaroonOven, UpgradeMachine)

    void UpgradeItem(const std::string& type, bool isFood) override;
};
