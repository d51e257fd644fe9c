#pragma once
// The coca station: one clock for all trays; a fake lid runs while drinks are made and fake cups hide the
// drinks until the clock ends.
#include <string>

#include "kitchen/machine/AutoSpawnMachineOneClock.h"

class AnimationController;

namespace Brasswick::Panterra::Core::Machine {

class CocaMachine : public AutoSpawnMachineOneClock {
public:
    Engine::Ref<AnimationController> fakeLid;
    ENGINE_FIELDS_BASE(CocaMachine, AutoSpawnMachineOneClock, fakeLid)

    void Init() override;
    void SpawnFood() override;
    void SpawnComplete() override;
    // The tray's fake cup goes (a coca tray), then the drink hears "Cooked".
    void MakeFoodCooked(TrayContainer* tray) override;
    // "run_lv1".."run_lv3" / "idle_lv1".."idle_lv3" by machine level; "" at any other level.
    std::string GetRunAnimationName() const;
    std::string GetIdleAnimationName() const;
};

}  // namespace Brasswick::Panterra::Core::Machine
