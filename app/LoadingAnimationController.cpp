#include "app/LoadingAnimationController.h"

void LoadingAnimationController::OnEnable() {
    PlayAnimationWithName(IdleAnimation, true);
    ResumeAnimation();
}

void LoadingAnimationController::OnDisable() { PauseAnimation(); }

ENGINE_COMPONENT(LoadingAnimationController)
