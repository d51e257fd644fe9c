/*
 * Adds cooking to a dish: messages to its object lead it through cooked, burning and burned
 * pictures. RegisEvent, called from Awake, has to run before any message is heard. Subclasses
 * share the visuals and the listener ids, and an override of a handler calls the base one to keep
 * the picture change.
 */
#pragma once
// A dish that is itself cooked (a donut, a pizza, a pancake). Unlike an ingredient it goes on listening
// when it is stopped before its burning began.
#include "engine/msg/MessageDispatcher.h"
#include "kitchen/food/CookVisuals.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/food/ICook.h"

namespace Panterra::Controller {
// Only a Ref to the controller is held here, so this declaration is enough; the .cpp includes the
// full type.
class GameplayController;
}

namespace Brasswick::Panterra::Core::Food {

class FoodProductCook : public FoodProduct, public ICook {
public:
    ::Panterra::GameData::EFoodState state = ::Panterra::GameData::EFoodState::Fresh;
    std::vector<std::string> listImageCooked;
    std::vector<std::string> listImageBurned;
    // When unset, the getter hands null to visuals_.
    Engine::Ref<Engine::Image> objectImageBurning;
    std::vector<std::string> listImageBurning;
    ENGINE_FIELDS_BASE(FoodProductCook, FoodProduct, state, listImageCooked, listImageBurned, objectImageBurning,
                       listImageBurning)

    Engine::Ref<::Panterra::Controller::GameplayController> gameplayController;

    // An override must call this one, or the dish hears no messages and has no controller to pass
    // on.
    void Awake() override;

    ::Panterra::GameData::EFoodState State() const override { return state; }
    void State(::Panterra::GameData::EFoodState value) override { state = value; }
    // The handlers read the pictures through these getters, not the fields, so an override changes
    // what is shown.
    virtual const std::vector<std::string>& ListImageCooked() const { return listImageCooked; }
    virtual void ListImageCooked(std::vector<std::string> v) { listImageCooked = std::move(v); }
    virtual const std::vector<std::string>& ListImageBurned() const { return listImageBurned; }
    virtual void ListImageBurned(std::vector<std::string> v) { listImageBurned = std::move(v); }
    virtual Engine::Image* ObjectImageBurning() const { return objectImageBurning.Get(); }
    virtual void ObjectImageBurning(Engine::Image* v) { objectImageBurning = v; }
    virtual const std::vector<std::string>& ListImageBurning() const { return listImageBurning; }
    virtual void ListImageBurning(std::vector<std::string> v) { listImageBurning = std::move(v); }
    virtual void RegisEvent();
    virtual void UnRegisEvent();
    virtual void Cooked(const Engine::Message& message);
    virtual void ChangeStateBurn(const Engine::Message& message);
    virtual void Burned(const Engine::Message& message);
    // Subscribed like the others but empty here; a subclass can override it without touching
    // RegisEvent.
    virtual void Done(const Engine::Message& message) {}
    // Before its burning started it changes nothing and keeps listening.
    void StopCooking() override;

    // StopCooking tests whether this exists to tell if burning has begun.
    const BurnBlink& Blink() const { return visuals_.Blink(); }

protected:
    CookVisuals visuals_;
    // Four ids while listening, none after UnRegisEvent. Each is removed with the same game object
    // it was added with.
    std::vector<Engine::MessageDispatcher::ListenerId> listeners_;
};

}  // namespace Brasswick::Panterra::Core::Food
