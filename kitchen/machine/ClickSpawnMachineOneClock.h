#pragma once
// A click station with one clock: a tap starts the clock (0.5 s when the level is sped up, else the
// upgrade step's cook time) and its end places a fresh food into each empty unlocked tray. A tap while the
// clock runs is ignored. The machine's button release is bound to SpawnFood when it wakes: the button of
// `baseButton`, or the one on the machine's own object.
#include "engine/ui/Image.h"
#include "foundation/sound/AudioStructSe.h"
#include "kitchen/machine/ClickSpawnMachine.h"
#include "kitchen/machine/MachineClock.h"

class BoosterController;
namespace Panterra::Utility {
class BaseButton;
}

namespace Brasswick::Panterra::Core::Machine {

class ClickSpawnMachineOneClock : public ClickSpawnMachine {
public:
    Engine::Ref<Engine::Image> imageGreenClock;  // optional; its parent is the clock shown while it runs
    Engine::Ref<::Panterra::Utility::BaseButton> baseButton;
    VeloraModule::Sound::AudioStructSe audioSpawnComplete;
    ENGINE_FIELDS_BASE(ClickSpawnMachineOneClock, ClickSpawnMachine, imageGreenClock, baseButton, audioSpawnComplete)

    Engine::Ref<BoosterController> boosterController;

    VeloraModule::Timer::Timer* CurrentTime() const { return clock_.Current(); }
    const MachineClock& Clock() const { return clock_; }

    void Awake() override;
    void Init() override;
    void Update() override;
    void OnDestroy() override;
    // The tap.
    virtual void SpawnFood();
    virtual void SpawnComplete();
    // True while the clock runs.
    bool IsCanNotSpawn() const;
    // The clock's fill for the seconds left, always against the cook time (also while sped up).
    void GreenClock(float remaining);

protected:
    bool IsUsingInstantCook();
    float TimeCook() const;
    // The completion's steps: "FoodFinish" and the spawn-complete sound, the clock hidden, `count` spawns
    // (each one SpawnOne), the idle animation, the smoke's "cooked" and the clock's fill back to 0.
    void CompleteBatch(int count);
    // One food of the batch: into the first empty unlocked tray of a machine of this type.
    virtual void SpawnOne();
    // The clock ran its full time (not cut short by the instant-cook booster); just before SpawnComplete.
    virtual void OnClockFinished() {}
    // Counts the clocks started: a tap while one runs belongs to it.
    int ClockSerial() const { return clockSerial_; }

private:
    MachineClock clock_;
    int clockSerial_ = 0;
};

}  // namespace Brasswick::Panterra::Core::Machine
