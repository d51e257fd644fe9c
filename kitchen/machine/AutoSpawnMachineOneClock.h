#pragma once
// A self-spawning machine with one clock for all its trays: it fills its trays one after another under the
// clock, and when the clock ends every food on them is cooked together. A refill placed while the clock
// runs is cooked when that clock ends; one placed with no clock running starts a new one. The level's
// speed-up does not shorten this clock.
#include "engine/ui/Image.h"
#include "foundation/sound/AudioStructSe.h"
#include "kitchen/machine/AutoSpawnMachine.h"
#include "kitchen/machine/MachineClock.h"

class BoosterController;

namespace Brasswick::Panterra::Core::Machine {

class AutoSpawnMachineOneClock : public AutoSpawnMachine {
public:
    Engine::Ref<Engine::Image> imageGreenClock;  // its parent is the clock that is shown and hidden
    VeloraModule::Sound::AudioStructSe audioSpawnComplete;
    ENGINE_FIELDS_BASE(AutoSpawnMachineOneClock, AutoSpawnMachine, imageGreenClock, audioSpawnComplete)

    Engine::Ref<BoosterController> boosterController;

    // The newest clock, null before the first spawn.
    VeloraModule::Timer::Timer* CurrentTime() const { return clock_.Current(); }
    const MachineClock& Clock() const { return clock_; }

    void Init() override;
    void Update() override;
    void OnDestroy() override;
    virtual void SpawnFood();
    // Completes the batch: also callable while the clock runs (tutorials do); that clock then completes
    // again when it ends.
    virtual void SpawnComplete();
    virtual void MakeFoodCooked(TrayContainer* tray);

protected:
    bool IsUsingInstantCook();

private:
    void RunClock();
    void RefillCheck(int count);
    MachineClock clock_;
};

}  // namespace Brasswick::Panterra::Core::Machine
