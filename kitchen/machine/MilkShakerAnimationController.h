#pragma once
// The milk shaker's skeleton: the move animation loops while it shakes, the idle one plays once; each by
// machine level.
#include <string>
#include <vector>

#include "kitchen/machine/MachineAnimationController.h"

class MilkShakerAnimationController : public MachineAnimationController {
public:
    std::vector<std::string> idleAnim, moveAnim;  // by level - 1
    ENGINE_FIELDS_BASE(MilkShakerAnimationController, MachineAnimationController, idleAnim, moveAnim)

    void PlayIdleAnim(int levelIndex) override;
    void PlayMoveAnim(int levelIndex) override;
};
