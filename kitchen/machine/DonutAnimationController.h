#pragma once
// The donut character: at its first frame it picks one of its two looks ("g_" or "b_", even odds) and keeps
// the die, happy, sleep and sad animations of that look; the scene plays them.
#include <string>

#include "foundation/animation/AnimationController.h"

class DonutAnimationController : public AnimationController {
public:
    ENGINE_FIELDS_BASE(DonutAnimationController, AnimationController)

    std::string _sleepAnimName, _happyAnimName, _sadAnimName, _dieAnimName;
    bool IsInitDone = false;

    // Without its skeleton it stays out of the level's lists (logged) and plays nothing.
    void Awake() override;
    void Start() override;
    void Initialized();
    void PlaySleepAnim();
    void PlayHapplyAnim();
    void PlaySadAnim();
    void PlayDieAnim();

private:
    void PlayStored(const std::string& name);
};
