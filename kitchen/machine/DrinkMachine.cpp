/*
 * Keeps the station's trays supplied with drinks and shows a pour over each one. A change of
 * `countFood` leads to RefillCheck, which calls SpawnDrink; the food controller places the drink
 * and calls back, and the callback starts a Pour coroutine. `isDone` lets one pour hold the
 * pourers at a time, and `leanID` holds their moves for CleanTween to cancel. Callbacks hold a Ref
 * to the machine and test it first, since they may run after it is gone.
 */
#include "kitchen/machine/DrinkMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/rx/Sources.h"
#include "engine/task/Routines.h"
#include "engine/tween/LegacyTween.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/machine/MachineAnimationController.h"

namespace Brasswick::Panterra::Core::Machine {

void DrinkMachine::Init() {
    AutoSpawnMachine::Init();
    RegisEvent();
    CleanTween();
    leanID.clear();
    isDone = true;
    Engine::Ref<DrinkMachine> self = this;
    Engine::Rx::Timer(0.2f)
        .Subscribe([self](std::int64_t) {
            if (!self.IsLive()) return;
            self->countFood
                .Subscribe([self](int n) {
                    if (self.IsLive()) self->RefillCheck(n);
                })
                .AddTo(self.Get());
            self->SpawnDrink();
            // The subscription above must already exist here: this change of the count is what
            // sets RefillCheck going.
            self->countFood.Value(self->countFood.Value() + 1);
        })
        .AddTo(this);
}

void DrinkMachine::OnDestroy() {
    UnRegisEvent();
    AutoSpawnMachine::OnDestroy();
}

void DrinkMachine::RegisEvent() {
    // Drops earlier listeners first, so a second Init does not make each message arrive twice.
    UnRegisEvent();
    Engine::Ref<DrinkMachine> self = this;
    listeners_.push_back(
        Engine::MessageDispatcher::AddListener(&gameObject(), "Fresh", [self](const Engine::Message& m) {
            if (self.IsLive()) self->PlayMoveAnimation(&m);
        }));
    listeners_.push_back(
        Engine::MessageDispatcher::AddListener(&gameObject(), "Cooked", [self](const Engine::Message& m) {
            if (self.IsLive()) self->PlayIdleAnimation(&m);
        }));
}

void DrinkMachine::UnRegisEvent() {
    for (auto id : listeners_) Engine::MessageDispatcher::RemoveListener(&gameObject(), id);
    listeners_.clear();
}

void DrinkMachine::CleanTween() {
    for (int id : leanID) Engine::LegacyTween::Cancel(id);
    // Cancelled or long over: none needs keeping.
    leanID.clear();
}

Food::FoodBase* DrinkMachine::GetFood() {
    if (!foodController) foodController = FindCache<FoodController>();
    FoodController* foods = foodController.Get();
    if (!foods) return nullptr;
    // Unbound templates have no FoodData and would fail the test below, so binding comes first.
    foods->BindTemplates();
    for (const auto& ref : foods->foods)
        if (Food::FoodBase* food = ref.Get(); food && food->foodType == foodType && food->FoodData) return food;
    return nullptr;
}

std::string DrinkMachine::GetRunAnimationName() const {
    return level >= 1 && level <= 3 ? "lv" + std::to_string(level) : std::string();
}

// Raising the count triggers this check again, which fills the trays one by one. With 3 slots, a
// count of 2 spawns a drink and becomes 3, and the next check stops.
void DrinkMachine::RefillCheck(int count) {
    if (!GetEmptyTray() || count >= CurrentSlot()) return;
    SpawnDrink();
    countFood.Value(countFood.Value() + 1);
}

void DrinkMachine::SpawnDrink() {
    Food::FoodBase* drinkTemplate = GetFood();
    // GetFood fills `foodController` when it is unset, so it has to run before this read.
    FoodController* foods = foodController.Get();
    if (!drinkTemplate || !foods) return;
    Engine::Ref<DrinkMachine> self = this;
    foods->CheckCanSpawnTrayWithAction(machineType, drinkTemplate, [self](Food::FoodBase* drink) {
        if (!self.IsLive() || !drink) return;
        AnimationGraphicController* first = self->skeletons.empty() ? nullptr : self->skeletons.front().Get();
        const std::string run = self->GetRunAnimationName();
        // The first pourer's animation sets the time for both; without it, or without a name for
        // the level, the length is 0.
        const float length = first && !run.empty() ? first->DurationAnimation(run) : 0;
        Engine::Routines::Run(self->Pour(Engine::Ref<Food::FoodBase>(drink), length), self.Get());
    });
}

bool DrinkMachine::OnOwnTray(const Food::FoodBase* drink) const {
    for (const auto& ref : listTray)
        if (ref && ref->Food() == drink) return true;
    return false;
}

// Waits for the pourers, sends them over the drink, holds for `length` seconds and sends them
// back.
Engine::Task<> DrinkMachine::Pour(Engine::Ref<Food::FoodBase> drink, float length) {
    auto free = Engine::WaitUntil([this] { return isDone; });
    co_await free;
    // Gone before its turn: nothing to pour over, and the pourers stay free.
    if (!drink.IsLive() || !OnOwnTray(drink.Get())) co_return;
    CleanTween();
    isDone = false;
    const std::string run = GetRunAnimationName();
    // Read once, so the pourers do not follow a drink that moves during the pour.
    const Engine::Vector3 over = drink->transform().position() + offsetD;
    for (std::size_t i = 0; i < 2 && i < skeletons.size(); ++i) {
        AnimationGraphicController* pourer = skeletons[i].Get();
        if (!pourer) continue;
        PlayStationAnimation(pourer, run, false);
        leanID.push_back(Engine::LegacyTween::Move(&pourer->gameObject(), over, 0.15f));
    }
    auto pouring = Engine::Delay(length);
    co_await pouring;
    for (std::size_t i = 0; i < 2 && i < skeletons.size(); ++i)
        if (AnimationGraphicController* pourer = skeletons[i].Get())
            leanID.push_back(
                Engine::LegacyTween::MoveLocal(&pourer->gameObject(), Engine::Vector3{0, 0, 0} - offset, 0.3f));
    // Set without waiting for the 0.3 s return, so the next pour may begin during it and cancel
    // the moves just stored.
    isDone = true;
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::DrinkMachine)
