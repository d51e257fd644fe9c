#pragma once
// The upgrade button of one restaurant on the road map. A tap: the coming-soon notice for an announced
// restaurant; nothing for one without a game-data record; the new-truck popup while its ticket gate is
// closed; else the upgrade music and the restaurant's board (unless it is showing already). The level
// buttons' upgrade action taps it from code. The gate fields are written by the road's ticket gate.
// CheckFullMaxLevelItem (at the start and after each board closes) shows the fully-upgraded mark once
// every food and machine is owned, reached and at its top level.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/MachineData.h"
#include "engine/task/Task.h"
#include "foundation/button/BaseButton.h"

namespace Panterra::Controller {
class MenuController;
}
namespace Engine {
class Text;
class SkeletonGraphic;
}  // namespace Engine
class RealMenuController;

class UpgradeRestaurantButton : public Panterra::Utility::BaseButton {
public:
    Panterra::GameData::ERestaurant restaurant = Panterra::GameData::ERestaurant::DonutTruck;
    bool isNeedTicketUnlock = false;                  // a ticket gate stands before the restaurant on the road
    Engine::Ref<Engine::Text> valueTicketRestaurant;  // "tickets / target", written by the gate
    Engine::Ref<Engine::GameObject> upgradeText;
    bool isComingSoon = false;
    Engine::Ref<Engine::SkeletonGraphic> upgradeButton;  // the animated upgrade mark
    Engine::Ref<Engine::GameObject> maxUpgrade;          // shown when fully upgraded
    std::string imageNewTruck;
    ENGINE_FIELDS_BASE(UpgradeRestaurantButton, BaseButton, restaurant, isNeedTicketUnlock, valueTicketRestaurant,
                       upgradeText, isComingSoon, upgradeButton, maxUpgrade, imageNewTruck)

    bool IsShowUpgrade = false;                            // the gate is passed: the tap opens the board
    std::int64_t TargetTicket = 0;                         // the tickets the gate needs
    std::function<void(RealMenuController*)> Directional;  // while the gate is closed: to a level with a ticket
    bool isFull = false;

    void Start() override;
    void TaskOnRelease() override;
    // Recomputes isFull from copies of the restaurant's lists (read on workers) and shows or hides the marks.
    Engine::Task<> CheckFullMaxLevelItem();

    // The restaurant's foods or machines from the loaded country's data; none without its record.
    std::optional<std::vector<Panterra::GameData::FoodData>> DoLoadFoodData(
        const Panterra::Controller::MenuController* menuController) const;
    std::optional<std::vector<Panterra::GameData::MachineData>> DoLoadMachineData(
        const Panterra::Controller::MenuController* menuController) const;

private:
    Engine::Task<> OpenBoard();
    void MarkFull(bool full);
};
