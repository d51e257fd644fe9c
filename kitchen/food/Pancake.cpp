/*
 * Runs the usual move for any destination, then changes the picture if that is the pancake plate.
 */
#include "kitchen/food/Pancake.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/machine/Machine.h"

namespace Brasswick::Panterra::Core::Food {

void Pancake::Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
                   std::function<void()> doSomeThing) {
    FoodProductCook::Move(target, machineDestination, std::move(doSomeThing));
    if (!machineDestination || machineDestination->machineType != ::Panterra::GameData::EMachine::PancakePlate) return;
    // With no entry for the level the pancake keeps the picture it has; a null destination has
    // already returned.
    if (const std::string* sprite = LevelSprite(listSpriteOnDish, "listSpriteOnDish")) SetImage(*sprite);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::Pancake)
