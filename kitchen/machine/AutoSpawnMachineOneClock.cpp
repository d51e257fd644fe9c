/*
 * Places foods on the trays while one shared clock runs, then cooks them all together. SpawnFood
 * starts the clock if none is running, places a food and raises countFood, which calls RefillCheck
 * and so SpawnFood again until the slots are full. The end of the clock, or the instant-cook
 * booster, leads to SpawnComplete. A hand-over lowers countFood and starts the same chain.
 */
#include "kitchen/machine/AutoSpawnMachineOneClock.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/ICook.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core::Machine {

namespace GD = ::Panterra::GameData;
using VeloraModule::Sound::SoundNameSe;

void AutoSpawnMachineOneClock::Init() {
    AutoSpawnMachine::Init();
    boosterController = FindService<BoosterController>();
    Engine::Ref<AutoSpawnMachineOneClock> self = this;
    // Subscribed before the first SpawnFood, since the count it publishes has to reach RefillCheck
    // for the other trays to fill.
    countFood
        .Subscribe([self](int n) {
            if (self.IsLive()) self->RefillCheck(n);
        })
        .AddTo(this);
    SpawnFood();
}

void AutoSpawnMachineOneClock::Update() { clock_.Sweep(); }

void AutoSpawnMachineOneClock::OnDestroy() {
    // The clock's handlers capture a bare this, so the runs must end before the machine is gone.
    clock_.EndAll();
    AutoSpawnMachine::OnDestroy();
}

bool AutoSpawnMachineOneClock::IsUsingInstantCook() {
    // Looks again if the service was not there at initialisation; without it the booster counts as
    // off.
    if (!boosterController) boosterController = FindService<BoosterController>();
    BoosterController* boosters = boosterController.Get();
    return boosters && boosters->IsUsingInstantCook.Value();
}

void AutoSpawnMachineOneClock::SpawnFood() {
    RunClock();
    SpawnOneFood();
    PlayMoveAnimation(nullptr);
    // The assignment re-enters SpawnFood through RefillCheck. With two slots: 0 becomes 1, the
    // nested call makes it 2, and the check then stops. The comparison keeps the count from
    // passing the slots.
    if (countFood.Value() != CurrentSlot()) countFood.Value(countFood.Value() + 1);
}

void AutoSpawnMachineOneClock::RunClock() {
    // Foods placed during a run join it, so the nested spawns of one fill share a single clock.
    if (clock_.IsPlaying()) return;
    const GD::MachineUpgrade* step = CurrentUpgrade();
    const float timeCook = step ? step->timeCook : 0;
    if (!gameplayController) gameplayController = FindCache<::Panterra::Controller::GameplayController>();
    clock_.Start(
        timeCook, *this, gameplayController.Get(),
        [this, timeCook](MachineClock::Run& run, float remain) {
            // Checked on every tick, so a booster switched on midway finishes the batch at the
            // next tick without waiting for the full time.
            if (IsUsingInstantCook()) {
                MachineClock::End(run);
                PlaySound(SoundNameSe::FoodFinish, 1);
                SpawnComplete();
                return;
            }
            // With a cooking time of 4 and 1 left the clock shows 1 - 1 / 4 = 0.75. A time of 0
            // shows it full and avoids the division.
            if (Engine::Image* clock = imageGreenClock.Get())
                clock->fillAmount = timeCook > 0 ? 1 - remain / timeCook : 1;
        },
        [this](MachineClock::Run& run) {
            MachineClock::End(run);
            SpawnComplete();
            PlaySound(SoundNameSe::SmoothieDone, 1);
        });
    if (!IsUsingInstantCook()) ShowClockParent(imageGreenClock.Get(), true);
}

void AutoSpawnMachineOneClock::RefillCheck(int count) {
    if (GetEmptyTray() && count < CurrentSlot()) SpawnFood();
}

void AutoSpawnMachineOneClock::SpawnComplete() {
    PlaySound(SoundNameSe::FoodFinish, 1);
    PlaySound(audioSpawnComplete);
    ShowClockParent(imageGreenClock.Get(), false);
    // Goes by what lies on the trays, not by what this run placed: a food still there from an
    // earlier batch gets the message and the state again. For each food the message is sent before
    // the state is set.
    for (const auto& ref : listTray) {
        TrayContainer* tray = ref.Get();
        if (!tray || !tray->Food()) continue;
        MakeFoodCooked(tray);
        if (auto* cook = dynamic_cast<Food::ICook*>(tray->Food())) cook->State(GD::EFoodState::Cooked);
    }
    PlayIdleAnimation(nullptr);
}

void AutoSpawnMachineOneClock::MakeFoodCooked(TrayContainer* tray) {
    if (tray && tray->Food())
        Engine::MessageDispatcher::SendMessage(Engine::EnumName(GD::EFoodState::Cooked), &gameObject(),
                                               &tray->Food()->gameObject());
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::AutoSpawnMachineOneClock)
