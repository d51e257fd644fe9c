#pragma once
// The loading screen's mascot: "idle", looping, while the screen shows; frozen while it is hidden.
#include "foundation/animation/AnimationGraphicController.h"

class LoadingAnimationController : public AnimationGraphicController {
public:
    static constexpr const char* IdleAnimation = "idle";

    void OnEnable() override;
    void OnDisable() override;
};
