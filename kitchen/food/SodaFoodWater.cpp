/*
 * Replaces the cooked picture set by FoodWater with one chosen by two levels, the machine's and
 * the drink's own. A machine without a player entry counts as 0, and a missing picture leaves
 * FoodWater's in place.
 */
#include "kitchen/food/SodaFoodWater.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"

namespace Brasswick::Panterra::Core::Food {

void SodaFoodWater::Cooked(const Engine::Message& message) {
    FoodWater::Cooked(message);
    auto machine = PlayerData::MachineEntry(Engine::EnumName(machineType));
    if (const std::string* sprite =
            AtGrid(sodaSpr, machine ? machine->value : 0, Level(), gameObject().name, "sodaSpr"))
        SetImage(*sprite);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::SodaFoodWater)
