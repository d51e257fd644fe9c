#pragma once
// A food's upgrade item: its pictures come from the board's food picture set, its level from the
// country's food upgrade list. (Panterra::GameData::UpgradeFood is the step record.)
#include "app/UpgradeItemBase.h"
#include "data/gamedata/EFood.h"
#include "data/gamedata/FoodData.h"

class UpgradeFood : public UpgradeItemBase {
public:
    Panterra::GameData::EFood foodType = Panterra::GameData::EFood::Donut;
    ENGINE_FIELDS_BASE(UpgradeFood, UpgradeItemBase, foodType)

    Panterra::GameData::FoodData Data;

    void GetData() override;

protected:
    std::string Title() const override { return Data.name; }
    std::vector<int> Profits() const override;
};
