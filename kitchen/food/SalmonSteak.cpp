/*
 * Makes the usual move first, then gives the steak its plate picture if the destination is a steak
 * or fish entree plate.
 */
#include "kitchen/food/SalmonSteak.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/machine/Machine.h"

namespace Brasswick::Panterra::Core::Food {

namespace GD = ::Panterra::GameData;

void SalmonSteak::Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
                       std::function<void()> doSomeThing) {
    FoodProductCook::Move(target, machineDestination, std::move(doSomeThing));
    // A move without a machine is allowed and ends here, with the picture unchanged.
    if (!machineDestination) return;
    const GD::EMachine kind = machineDestination->machineType;
    if (kind != GD::EMachine::EntreeSteakPlates && kind != GD::EMachine::EntreeFishPlates) return;
    // The picture changes only if both the level's entry and the image exist.
    if (const std::string* sprite = LevelSprite(listSpriteOnDish, "listSpriteOnDish"))
        if (auto* image = foodImage.Get()) {
            image->sprite = *sprite;
            image->SetNativeSize();
        }
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::SalmonSteak)
