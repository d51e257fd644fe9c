/*
 * Gives the food its plate picture when the destination machine is one of three plate kinds, then
 * leaves the whole move to FoodProductCook.
 */
#include "kitchen/food/ChangeShapeFood.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodPicture.h"
#include "kitchen/machine/Machine.h"

namespace Brasswick::Panterra::Core::Food {

void ChangeShapeFood::Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
                           std::function<void()> doSomeThing) {
    using ::Panterra::GameData::EMachine;
    // Without a machine, or with one of another kind, the picture stays as it is and only the base
    // move runs.
    if (machineDestination) {
        const EMachine kind = machineDestination->machineType;
        if (kind == EMachine::EscargotPlate || kind == EMachine::PlateConfit || kind == EMachine::PlateTartare)
            ShowPicture(foodImage.Get(), LevelSprite(listSpriteOnDish, "listSpriteOnDish"), true);
    }
    FoodProductCook::Move(target, machineDestination, std::move(doSomeThing));
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::ChangeShapeFood)
