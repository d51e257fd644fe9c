/*
 * Dresses frog legs for their plate as they are sent there, and shows all parts when the flight to
 * the customer starts.
 */
#include "kitchen/food/FrogLegs.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/FoodPicture.h"
#include "kitchen/machine/Machine.h"

namespace Brasswick::Panterra::Core::Food {

void FrogLegs::Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
                    std::function<void()> doSomeThing) {
    if (machineDestination && machineDestination->machineType == ::Panterra::GameData::EMachine::FrogLegsPlate) {
        ShowPicture(foodImage.Get(), LevelSprite(listSpriteOnDish, "listSpriteOnDish"), false);
        // Only level 3 itself counts; any other level leaves the third part and the lemon as they
        // were.
        if (Level() == 3) {
            // A list with fewer than three parts is skipped, and the lemon still shows.
            if (listObject.size() > 2)
                if (Engine::GameObject* third = listObject[2].Get()) third->SetActive(true);
            if (Engine::GameObject* l = lemon.Get()) l->SetActive(true);
        }
    }
    // Runs for every destination, plate or not, and takes over the callback.
    FoodProductCook::Move(target, machineDestination, std::move(doSomeThing));
}

void FrogLegs::SetActiveObject() {
    for (auto& part : listObject)
        if (Engine::GameObject* p = part.Get()) p->SetActive(true);
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::FrogLegs)
