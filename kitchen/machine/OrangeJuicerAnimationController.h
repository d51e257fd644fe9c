#pragma once
// The juicer's skeleton: fill (once) while a drink is poured, full (looping) while other drinks still
// cook, idle (once) when the last is done; each by machine level.
#include <string>
#include <vector>

#include "kitchen/machine/MachineAnimationController.h"

class OrangeJuicerAnimationController : public MachineAnimationController {
public:
    std::vector<std::string> idleAnim, fillAnim, fullAnim;  // by level - 1
    ENGINE_FIELDS_BASE(OrangeJuicerAnimationController, MachineAnimationController, idleAnim, fillAnim, fullAnim)

    void PlayIdleAnim(int levelIndex) override;
    void PlayMoveAnim(int levelIndex) override;
    void PlayFullAnim(int levelIndex);
};
