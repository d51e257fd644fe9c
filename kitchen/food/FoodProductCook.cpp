/*
 * Turns messages sent to the dish's own object into picture changes. Awake subscribes, the
 * handlers pass the matching pictures to visuals_, and the subscription ends with "Burned" or with
 * a StopCooking during burning. RegisEvent can be called again to listen anew.
 */
#include "kitchen/food/FoodProductCook.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core::Food {

using ::Panterra::Controller::GameplayController;

void FoodProductCook::Awake() {
    FoodProduct::Awake();
    RegisEvent();
    gameplayController = FindCache<GameplayController>();
}

void FoodProductCook::RegisEvent() {
    // Dropping the old listeners first keeps a repeated call from handling each message twice.
    UnRegisEvent();
    auto* owner = &gameObject();
    using Engine::Message;
    using Engine::MessageDispatcher;
    // The lambdas call virtual methods, so an override such as Pizza::Cooked runs without
    // subscribing again.
    listeners_.push_back(MessageDispatcher::AddListener(owner, "Cooked", [this](const Message& m) { Cooked(m); }));
    listeners_.push_back(
        MessageDispatcher::AddListener(owner, "Burning", [this](const Message& m) { ChangeStateBurn(m); }));
    listeners_.push_back(MessageDispatcher::AddListener(owner, "Burned", [this](const Message& m) { Burned(m); }));
    listeners_.push_back(MessageDispatcher::AddListener(owner, "Done", [this](const Message& m) { Done(m); }));
}

void FoodProductCook::UnRegisEvent() {
    for (auto id : listeners_) Engine::MessageDispatcher::RemoveListener(&gameObject(), id);
    listeners_.clear();
}

void FoodProductCook::Cooked(const Engine::Message&) { visuals_.Cooked(*this, ListImageCooked()); }

void FoodProductCook::ChangeStateBurn(const Engine::Message&) {
    visuals_.Burning(*this, ObjectImageBurning(), ListImageBurning(), "listImageBurning", gameplayController);
}

void FoodProductCook::Burned(const Engine::Message&) {
    visuals_.Burned(*this, ObjectImageBurning(), ListImageBurned());
    // Burned is the last stage: later messages no longer reach the dish.
    UnRegisEvent();
}

void FoodProductCook::StopCooking() {
    // The listeners must survive an early stop. A dish stopped after "Cooked" but before "Burning"
    // still has to hear "Burning" and "Burned".
    if (!visuals_.Blink().Exists()) return;
    visuals_.StopBurning(ObjectImageBurning());
    UnRegisEvent();
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::FoodProductCook)
