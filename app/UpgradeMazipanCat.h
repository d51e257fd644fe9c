#pragma once
// One item for a food sold in three colours: the green one stands for all, its title names the family, and
// the two other colours follow its level.
#include "app/UpgradeFood.h"

class UpgradeMazipanCat : public UpgradeFood {
public:
    ENGINE_FIELDS_BASE(UpgradeMazipanCat, UpgradeFood)

    void TaskOnRelease() override;
    void UpgradeItem(const std::string& type, bool isFood) override;
    // The colours that follow `type`: none for a type outside the families.
    static std::vector<std::string> Sisters(const std::string& type);
};
