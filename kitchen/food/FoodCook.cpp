/*
 * Connects the tray's messages to the food's looks. Awake registers three listeners on the food's
 * own object; their handlers pass the food's tables and overlay to CookVisuals. Burned and
 * StopCooking remove the listeners, so later messages change nothing until RegisEvent runs again.
 * None of these handlers writes the state field.
 */
#include "kitchen/food/FoodCook.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core::Food {

using ::Panterra::Controller::GameplayController;

void FoodCook::Awake() {
    FoodBase::Awake();
    RegisEvent();
    gameplayController = FindCache<GameplayController>();
}

void FoodCook::Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
                    std::function<void()> doSomeThing) {
    if (auto* tray = dynamic_cast<TrayContainer*>(target)) {
        PutIntoTray(*tray, machineDestination);
        gameObject().SetActive(true);
    } else if (auto* food = dynamic_cast<FoodBase*>(target)) {
        // A food that is not a FoodProduct reaches Mix as null and nothing is added, yet the
        // callback below still runs.
        Mix(dynamic_cast<FoodProduct*>(food), nullptr);
    } else {
        return;
    }
    if (doSomeThing) doSomeThing();
}

void FoodCook::Mix(FoodProduct* product, std::function<void()>) {
    if (product) product->AddFood(this, mixOrder);
}

void FoodCook::RegisEvent() {
    // Dropping the old listeners first keeps a second call from handling each message twice.
    UnRegisEvent();
    auto* owner = &gameObject();
    listeners_.push_back(
        Engine::MessageDispatcher::AddListener(owner, "Cooked", [this](const Engine::Message& m) { Cooked(m); }));
    listeners_.push_back(Engine::MessageDispatcher::AddListener(
        owner, "Burning", [this](const Engine::Message& m) { ChangeStateBurn(m); }));
    listeners_.push_back(
        Engine::MessageDispatcher::AddListener(owner, "Burned", [this](const Engine::Message& m) { Burned(m); }));
}

void FoodCook::UnRegisEvent() {
    for (auto id : listeners_) Engine::MessageDispatcher::RemoveListener(&gameObject(), id);
    // The ids are spent once removed; clearing them makes a repeated call harmless.
    listeners_.clear();
}

void FoodCook::Cooked(const Engine::Message&) { visuals_.Cooked(*this, ListImageCooked()); }

void FoodCook::ChangeStateBurn(const Engine::Message&) {
    // Table and overlay come through the virtual getters, so a subclass can swap them without
    // replacing this handler.
    visuals_.Burning(*this, ObjectImageBurning(), ListImageBurning(), "listImageBurnning", gameplayController);
}

void FoodCook::Burned(const Engine::Message&) {
    visuals_.Burned(*this, ObjectImageBurning(), ListImageBurned());
    UnRegisEvent();
}

void FoodCook::StopCooking() {
    // Unlike Burned, this leaves the food's picture as it was when cooking stopped.
    visuals_.StopBurning(ObjectImageBurning());
    UnRegisEvent();
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::FoodCook)
