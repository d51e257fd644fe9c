/*
 * Puts a topping onto a dish, first choosing its picture from the machine's level and its own,
 * then handing itself over with its OrderSlot. Without a dish neither step happens, and the
 * callback is not used.
 */
#include "kitchen/food/SushiToppingMix.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"
#include "kitchen/food/FoodProduct.h"

namespace Brasswick::Panterra::Core::Food {

void SushiToppingMix::Mix(FoodProduct* product, std::function<void()>) {
    if (!product) return;
    SetImageByLevelOfSushi();
    product->AddFoodWithOrder(this, OrderSlot);
}

void SushiToppingMix::SetImageByLevelOfSushi() {
    auto machine = PlayerData::MachineEntry(Engine::EnumName(machineType));
    // Machine level 2 and topping level 3 pick entry (2 - 1) * 3 + (3 - 1) = 5. A player without
    // the machine counts as level 0, which lies outside the grid.
    if (const std::string* sprite =
            AtGrid(levelImage, machine ? machine->value : 0, Level(), gameObject().name, "levelImage"))
        SetImage(*sprite);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::SushiToppingMix)
