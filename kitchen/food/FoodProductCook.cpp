#include "kitchen/food/FoodProductCook.h"

#include "kitchen/LevelServices.h"
#include "level/GameplayController.h"
#include "engine/core/ComponentRegistrar.h"

namespace Brasswick::Panterra::Core::Food {

using ::Panterra::Controller::GameplayController;

void FoodProductCook::Awake() {
    FoodProduct::Awake();
    RegisEvent();
    gameplayController = FindCache<GameplayController>();
}

void FoodProductCook::RegisEvent() {
    UnRegisEvent();
    auto* owner = &gameObject();
    using Engine::Message;
    using Engine::MessageDispatcher;
    listeners_.push_back(MessageDispatcher::AddListener(owner, "Cooked", [this](const Message& m) { Cooked(m); }));
    listeners_.push_back(MessageDispatcher::AddListener(owner, "Burning", [this](const Message& m) { ChangeStateBurn(m); }));
    listeners_.push_back(MessageDispatcher::AddListener(owner, "Burned", [this](const Message& m) { Burned(m); }));
    listeners_.push_back(MessageDispatcher::AddListener(owner, "Done", [this](const Message& m) { Done(m); }));
}

void FoodProductCook::UnRegisEvent() {
    for (auto id : listeners_) Engine::MessageDispatcher::RemoveListener(&gameObject(), id);
    listeners_.clear();
}

void FoodProductCook::Cooked(const Engine::Message&) {
    if (const std::string* sprite = LevelSprite(ListImageCooked(), "listImageCooked")) SetImage(*sprite);
}

void FoodProductCook::ChangeStateBurn(const Engine::Message&) {
    Engine::Image* overlay = ObjectImageBurning();
    if (overlay) {
        if (const std::string* sprite = LevelSprite(ListImageBurning(), "listImageBurning")) overlay->sprite = *sprite;
        overlay->gameObject().SetActive(true);
    }
    blink_.Start(overlay, this, gameplayController);
}

void FoodProductCook::Burned(const Engine::Message&) {
    blink_.Stop();
    if (Engine::Image* overlay = ObjectImageBurning()) overlay->gameObject().SetActive(false);
    if (const std::string* sprite = LevelSprite(ListImageBurned(), "listImageBurned")) SetImage(*sprite);
    UnRegisEvent();
}

void FoodProductCook::StopCooking() {
    if (!blink_.Exists()) return;
    blink_.Stop();
    if (Engine::Image* overlay = ObjectImageBurning()) overlay->gameObject().SetActive(false);
    UnRegisEvent();
}

}  // namespace Brasswick::Panterra::Core::Food

ENGINE_COMPONENT(Brasswick::Panterra::Core::Food::FoodProductCook)
