/*
 * Declares the cooking ingredient as three layers: serialized fields, virtual accessors over them,
 * and message handlers that read through the accessors. A subclass can therefore change a picture
 * table, the overlay or the layer by overriding a getter, and the handlers follow. The look itself
 * is kept in visuals_, and the live subscriptions in listeners_.
 */
#pragma once
// An ingredient that cooks on a tray and then goes onto a dish. It hears the tray's food-state messages on
// its own object until it burns or stops cooking.
#include "engine/msg/MessageDispatcher.h"
#include "kitchen/food/CookVisuals.h"
#include "kitchen/food/FoodBase.h"
#include "kitchen/food/ICook.h"

namespace Panterra::Controller {
// This is the global Panterra namespace; inside Brasswick a plain Panterra would find
// Brasswick::Panterra, hence the leading :: in the uses below.
class GameplayController;
}

namespace Brasswick::Panterra::Core::Food {

class FoodCook : public FoodBase, public ICook {
public:
    ::Panterra::GameData::EFoodState state = ::Panterra::GameData::EFoodState::Fresh;
    std::vector<std::string> listImageCooked;  // per food level
    std::vector<std::string> listImageBurned;
    std::vector<std::string> listImageBurnning;
    Engine::Ref<Engine::Image> objectImageBurning;  // the burning overlay
    // Passed to the dish's AddFood as the sibling index.
    int mixOrder = 0;
    ENGINE_FIELDS_BASE(FoodCook, FoodBase, state, listImageCooked, listImageBurned, listImageBurnning,
                       objectImageBurning, mixOrder)

    Engine::Ref<::Panterra::Controller::GameplayController> gameplayController;

    void Awake() override;
    void Move(Engine::Component* target, Core::Machine::Machine* machineDestination,
              std::function<void()> doSomeThing) override;

    ::Panterra::GameData::EFoodState State() const override { return state; }
    // Only stores the value: it sends no message and changes no picture.
    void State(::Panterra::GameData::EFoodState value) override { state = value; }
    void StopCooking() override;
    virtual const std::vector<std::string>& ListImageCooked() const { return listImageCooked; }
    virtual void ListImageCooked(std::vector<std::string> v) { listImageCooked = std::move(v); }
    virtual const std::vector<std::string>& ListImageBurned() const { return listImageBurned; }
    virtual void ListImageBurned(std::vector<std::string> v) { listImageBurned = std::move(v); }
    virtual int MixOrder() const { return mixOrder; }
    virtual void MixOrder(int value) { mixOrder = value; }
    virtual Engine::Image* ObjectImageBurning() const { return objectImageBurning.Get(); }
    // A running blink keeps the overlay it was started with; a new one is used from the next
    // burning message, while stopping hides whichever is set by then.
    virtual void ObjectImageBurning(Engine::Image* v) { objectImageBurning = v; }
    virtual const std::vector<std::string>& ListImageBurning() const { return listImageBurnning; }
    virtual void ListImageBurning(std::vector<std::string> v) { listImageBurnning = std::move(v); }

    virtual void Burned(const Engine::Message& message);
    virtual void ChangeStateBurn(const Engine::Message& message);
    virtual void Cooked(const Engine::Message& message);
    // Does nothing for a null product, and the base version ignores doSomething.
    virtual void Mix(FoodProduct* product, std::function<void()> doSomething);
    // An override should record its ids in listeners_, since UnRegisEvent removes only what is
    // listed there.
    virtual void RegisEvent();
    virtual void UnRegisEvent();

    const BurnBlink& Blink() const { return visuals_.Blink(); }

protected:
    CookVisuals visuals_;
    // Ids of the listeners now registered on this object; empty after burning or stopping.
    std::vector<Engine::MessageDispatcher::ListenerId> listeners_;
};

}  // namespace Brasswick::Panterra::Core::Food
