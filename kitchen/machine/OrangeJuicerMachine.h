#pragma once
// The orange juicer: drinks cook on its give trays; its skeleton fills while a drink is poured, loops
// full while drinks still cook on other trays and idles once when the last one is done.
#include "kitchen/machine/AutoSpawnMachineMultipleClock.h"

class OrangeJuicerAnimationController;

namespace Brasswick::Panterra::Core::Machine {

class OrangeJuicerMachine : public AutoSpawnMachineMultipleClock {
public:
    ENGINE_FIELDS_BASE(OrangeJuicerMachine, AutoSpawnMachineMultipleClock)

    void PlayMoveAnimation(const Engine::Message* message) override;
    void PlayIdleAnimation(const Engine::Message* message) override;
    // Some tray's clock is running down (a timer that has stopped does not count).
    bool IsSpawning() const;
    void PlayFullFillAnim();

private:
    OrangeJuicerAnimationController* Controller() const;
};

}  // namespace Brasswick::Panterra::Core::Machine
