/*
 * Picks a sushi sprite by the order's level, and also by its machine's level when the shape
 * changes.
 */
#include "level/SushiOrderImage.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "level/OrderImageController.h"

void SushiOrderImage::UpdateImage(int level) {
    if (!isSushiChangeShape) {
        SetSprite(AtLevel(sprites, level));
        return;
    }
    const int machine = OrderImageController::MachineLevel(std::string(Engine::EnumName(sushiType)));
    // Machine level 3 and level 1 give cell 6, requested as 7.
    const int cell = (machine - 1) * 3 + (level - 1);
    SetSprite(AtLevel(sushiSprs, cell + 1));
}

ENGINE_COMPONENT(SushiOrderImage)
