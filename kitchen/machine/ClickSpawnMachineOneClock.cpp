/*
 * Turns a tap into a timed batch. The button's release calls SpawnFood, which starts the clock and
 * the animations but places no food; when the clock runs out, or the instant-cook booster is on,
 * SpawnComplete hands over to CompleteBatch, which spawns the foods and resets the look. One clock
 * runs at a time, and requests during it are dropped.
 */
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/machine/FoodController.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core::Machine {

namespace GD = ::Panterra::GameData;
using ::Panterra::Controller::GameplayController;
using VeloraModule::Sound::SoundNameSe;

void ClickSpawnMachineOneClock::Awake() {
    ClickSpawnMachine::Awake();
    ::Panterra::Utility::BaseButton* button = baseButton.Get();
    // A button set on the component wins over one on the machine's own object. With neither, the
    // station cannot be tapped but still works when SpawnFood is called from code.
    if (!button) button = GetComponent<::Panterra::Utility::BaseButton>();
    if (!button) return;
    Engine::Ref<ClickSpawnMachineOneClock> self = this;
    button->releaseEvent.AddListener([self] {
        // SpawnFood is virtual, so a tap on a derived station runs its own version, with its
        // pictures or animations.
        if (self.IsLive() && self->IsTakingPart()) self->SpawnFood();
    });
}

void ClickSpawnMachineOneClock::Init() {
    ClickSpawnMachine::Init();
    boosterController = FindService<BoosterController>();
}

void ClickSpawnMachineOneClock::Update() { clock_.Sweep(); }

void ClickSpawnMachineOneClock::OnDestroy() {
    // Ends the runs first, because their handlers hold a bare this.
    clock_.EndAll();
    ClickSpawnMachine::OnDestroy();
}

bool ClickSpawnMachineOneClock::IsUsingInstantCook() {
    if (!boosterController) boosterController = FindService<BoosterController>();
    BoosterController* boosters = boosterController.Get();
    return boosters && boosters->IsUsingInstantCook.Value();
}

float ClickSpawnMachineOneClock::TimeCook() const {
    const GD::MachineUpgrade* step = CurrentUpgrade();
    // Without an upgrade step the time is 0, which GreenClock has to allow for.
    return step ? step->timeCook : 0;
}

bool ClickSpawnMachineOneClock::IsCanNotSpawn() const { return clock_.IsPlaying(); }

void ClickSpawnMachineOneClock::SpawnFood() {
    if (IsCanNotSpawn()) return;
    PlayMoveAnimation(nullptr);
    if (SmokeEffectController* s = smoke.Get()) s->Play(SmokeEffect::NameAnimation::start, true);
    if (!gameplayController) gameplayController = FindCache<GameplayController>();
    // This local hides the machine's own level inside the method.
    GameplayController* level = gameplayController.Get();
    const float seconds = level && level->isSpeedUp ? 0.5f : TimeCook();
    // Counts accepted requests; one refused by the check above does not change it.
    ++clockSerial_;
    clock_.Start(
        seconds, *this, level,
        [this](MachineClock::Run& run, float remain) {
            // Read on each tick, so the booster also cuts short a clock that is already running.
            // This path skips OnClockFinished, which belongs to a clock that ran its full time.
            if (IsUsingInstantCook()) {
                MachineClock::End(run);
                SpawnComplete();
                return;
            }
            GreenClock(remain);
        },
        [this](MachineClock::Run& run) {
            MachineClock::End(run);
            OnClockFinished();
            SpawnComplete();
        });
    if (!IsUsingInstantCook() && imageGreenClock) ShowClockParent(imageGreenClock.Get(), true);
}

void ClickSpawnMachineOneClock::GreenClock(float remaining) {
    Engine::Image* clock = imageGreenClock.Get();
    if (!clock) return;
    const float timeCook = TimeCook();
    // A cooking time of 8 with 2 remaining fills 1 - 2 / 8 = 0.75 of the clock. A time of 0 gives
    // a full clock instead of a division by zero.
    clock->fillAmount = timeCook > 0 ? 1 - remaining / timeCook : 1;
}

// Asks for one food per entry of listTray, whether or not that tray is free.
void ClickSpawnMachineOneClock::SpawnComplete() { CompleteBatch(static_cast<int>(listTray.size())); }

void ClickSpawnMachineOneClock::SpawnOne() {
    if (!foodController) foodController = FindCache<FoodController>();
    if (FoodController* foods = foodController.Get()) foods->SpawnFood(foodType, machineType, true);
}

void ClickSpawnMachineOneClock::CompleteBatch(int count) {
    PlaySound(SoundNameSe::FoodFinish, 1);
    PlaySound(audioSpawnComplete);
    ShowClockParent(imageGreenClock.Get(), false);
    // count is the number of spawn requests; the food controller chooses the place for each, as
    // SpawnOne passes just the food and machine types.
    for (int i = 0; i < count; ++i) SpawnOne();
    PlayIdleAnimation(nullptr);
    if (SmokeEffectController* s = smoke.Get()) s->Play(SmokeEffect::NameAnimation::cooked, false);
    // Emptied after the clock is hidden, so the next run does not open with the old fill.
    if (Engine::Image* clock = imageGreenClock.Get()) clock->fillAmount = 0;
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::ClickSpawnMachineOneClock)
