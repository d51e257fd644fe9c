#pragma once
// The upgrade button of one restaurant on the road map. A tap opens the restaurant's upgrade board (unless
// it is showing already); the level buttons' upgrade action taps it from code. The ticket gate in front of
// a restaurant and the fully-upgraded look come with the restaurant upgrades.
#include <optional>
#include <vector>

#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/MachineData.h"
#include "foundation/button/BaseButton.h"

namespace Panterra::Controller {
class MenuController;
}

class UpgradeRestaurantButton : public Panterra::Utility::BaseButton {
public:
    Panterra::GameData::ERestaurant restaurant = Panterra::GameData::ERestaurant::DonutTruck;
    ENGINE_FIELDS_BASE(UpgradeRestaurantButton, BaseButton, restaurant)

    void TaskOnRelease() override;

    // The restaurant's foods or machines from the loaded country's data; none without its record.
    std::optional<std::vector<Panterra::GameData::FoodData>> DoLoadFoodData(
        const Panterra::Controller::MenuController* menuController) const;
    std::optional<std::vector<Panterra::GameData::MachineData>> DoLoadMachineData(
        const Panterra::Controller::MenuController* menuController) const;
};
