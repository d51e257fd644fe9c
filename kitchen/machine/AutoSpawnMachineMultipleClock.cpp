/*
 * Fills the trays one food at a time and leaves the cooking to the foods' own clocks. A short
 * timer subscribes RefillCheck to countFood and places the first food; every raise of the count
 * then calls RefillCheck again until the slots are full. A hand-over lowers the count and enters
 * the same path. Animations are driven separately, by messages on the machine's own object.
 */
#include "kitchen/machine/AutoSpawnMachineMultipleClock.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/rx/Sources.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"
#include "kitchen/food/ICook.h"
#include "kitchen/machine/MachineAnimationController.h"

namespace Brasswick::Panterra::Core::Machine {

namespace GD = ::Panterra::GameData;

void AutoSpawnMachineMultipleClock::Init() {
    AutoSpawnMachine::Init();
    if (foodType == GD::EFood::Mocktails)
        if (auto entry = PlayerData::FoodEntry(Engine::EnumName(GD::EFood::Mocktails)))
            SetTrayImageByFoodLevel(entry->value);
    Engine::Ref<AutoSpawnMachineMultipleClock> self = this;
    // The ids are kept because OnDestroy has to remove these listeners from the dispatcher by
    // hand.
    listeners_.push_back(
        Engine::MessageDispatcher::AddListener(&gameObject(), "Fresh", [self](const Engine::Message& m) {
            if (self.IsLive()) self->PlayMoveAnimation(&m);
        }));
    listeners_.push_back(
        Engine::MessageDispatcher::AddListener(&gameObject(), "Cooked", [self](const Engine::Message& m) {
            if (self.IsLive()) self->PlayIdleAnimation(&m);
        }));
    Engine::Rx::Timer(0.2f)
        .Subscribe([self](std::int64_t) {
            if (!self.IsLive()) return;
            // The subscription must come before the first raise: countFood does not replay, so a
            // value published earlier would be missed and the chain would not start.
            self->countFood
                .Subscribe([self](int n) {
                    if (self.IsLive()) self->RefillCheck(n);
                })
                .AddTo(self.Get());
            self->SpawnOneFood();
            self->countFood.Value(self->countFood.Value() + 1);
        })
        .AddTo(this);
    if (Engine::Image* top = topImg.Get())
        if (const std::string* sprite = AtLevel(topListSpr, level, name(), "topListSpr")) top->sprite = *sprite;
}

void AutoSpawnMachineMultipleClock::OnDestroy() {
    for (auto id : listeners_) Engine::MessageDispatcher::RemoveListener(&gameObject(), id);
    listeners_.clear();
    AutoSpawnMachine::OnDestroy();
}

void AutoSpawnMachineMultipleClock::RefillCheck(int count) {
    // With three slots, the published counts 1 and 2 each place another food and 3 stops the
    // chain. Later a hand-over publishes 2, and one food brings it back to 3.
    if (!GetEmptyTray() || count >= CurrentSlot()) return;
    // The food goes down before the count rises, because the assignment runs the next check at
    // once and that check looks for an empty tray.
    SpawnOneFood();
    countFood.Value(countFood.Value() + 1);
}

bool AutoSpawnMachineMultipleClock::NoDrinkFresh(const std::vector<Engine::Ref<Food::FoodBase>>& drinks) {
    for (const auto& ref : drinks) {
        auto* drink = dynamic_cast<Food::ICook*>(ref.Get());
        if (drink && drink->State() == GD::EFoodState::Fresh) return false;
    }
    return true;
}

void AutoSpawnMachineMultipleClock::PlayMoveAnimation(const Engine::Message*) {
    // Replaces the controller animation of the base with the skeleton's: level 2 plays
    // "lvl2_cooking". The idle version also runs from the base Init, with a null message.
    PlayStationAnimation(skeletonObject.Get(), "lvl" + std::to_string(level) + "_cooking", true);
}

void AutoSpawnMachineMultipleClock::PlayIdleAnimation(const Engine::Message*) {
    PlayStationAnimation(skeletonObject.Get(), "lvl" + std::to_string(level) + "_complete", true);
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::AutoSpawnMachineMultipleClock)
