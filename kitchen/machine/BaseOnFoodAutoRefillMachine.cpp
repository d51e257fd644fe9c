/*
 * Runs the ordinary auto-refill start-up and then draws the first tray by the player's level of
 * the food.
 */
#include "kitchen/machine/BaseOnFoodAutoRefillMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/button/BaseButton.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"

namespace Brasswick::Panterra::Core::Machine {

void BaseOnFoodAutoRefillMachine::Init() {
    auto entry = PlayerData::FoodEntry(Engine::EnumName(foodType));
    // A food the player has no entry for counts as level 0.
    const int foodLevel = entry ? entry->value : 0;
    AutoRefillMachine::Init();
    if (listTray.empty() || !listTray.front()) return;
    // Set after the base initialisation, so it replaces a picture given to that tray there.
    // Without a table entry for the level the tray keeps what it has.
    if (const std::string* sprite = AtLevel(trayImages, foodLevel, name(), "trayImages"))
        listTray.front()->SetImage(*sprite);
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::BaseOnFoodAutoRefillMachine)
