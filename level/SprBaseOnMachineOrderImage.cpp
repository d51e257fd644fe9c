/*
 * Picks a layer's sprite from a grid by two levels, or from the plain sprites when no second food
 * or machine is set.
 */
#include "level/SprBaseOnMachineOrderImage.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "level/OrderImageController.h"

namespace GD = Panterra::GameData;

void SprBaseOnMachineOrderImage::UpdateImage(int level) {
    int second = 0;
    // A food of value 0 counts as unset, just like None, and lets the machine decide.
    if (secondFoodType != GD::EFood::None && static_cast<int>(secondFoodType) != 0) {
        second = OrderImageController::FoodLevel(std::string(Engine::EnumName(secondFoodType)));
    } else if (secondMachineType != GD::EMachine::None) {
        second = OrderImageController::MachineLevel(std::string(Engine::EnumName(secondMachineType)));
    } else {
        SetSprite(AtLevel(sprites, level));
        return;
    }
    // Rows follow the second level, three cells each: second 2 and level 3 give cell 5, requested
    // as 6 because AtLevel counts from 1.
    const int cell = (second - 1) * 3 + (level - 1);
    SetSprite(AtLevel(sushiSprs, cell + 1));
}

ENGINE_COMPONENT(SprBaseOnMachineOrderImage)
