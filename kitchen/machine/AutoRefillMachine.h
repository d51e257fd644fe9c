#pragma once
// A click station that taps itself: at the start, and whenever a food is taken off one of its trays (ravioli
// trays). A flour-mill skeleton runs at each request, also one ignored while the clock runs, and idles when
// the batch is placed.
#include <string>

#include "kitchen/machine/ClickSpawnMachineOneClock.h"

class AnimationGraphicController;

namespace Brasswick::Panterra::Core::Machine {

class AutoRefillMachine : public ClickSpawnMachineOneClock {
public:
    Engine::Ref<AnimationGraphicController> skeleton;
    ENGINE_FIELDS_BASE(AutoRefillMachine, ClickSpawnMachineOneClock, skeleton)

    void Init() override;
    void SpawnFood() override;
    void SpawnComplete() override;
    // "flourmill_lv1" to "flourmill_lv3" by machine level (and "_idle" after them); "" at any other level.
    std::string GetRunAnimationName() const;
    std::string GetIdleAnimationName() const;
};

}  // namespace Brasswick::Panterra::Core::Machine
