/*
 * Sets the dish picture from the player's entry for the configured machine, once per Init call.
 */
#include "kitchen/food/DishSprite.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"

namespace Brasswick::Panterra::Core::Food {

void DishSprite::Init() {
    auto entry = PlayerData::MachineEntry(Engine::EnumName(machine));
    // A player without an entry counts as level 0; when no sprite is found the image stays
    // unchanged.
    const std::string* sprite = AtLevel(dishSprite, entry ? entry->value : 0, gameObject().name, "dishSprite");
    if (!sprite) return;
    if (auto* image = dishImage.Get()) image->sprite = *sprite;
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::DishSprite)
