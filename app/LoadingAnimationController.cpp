/*
 * Each enable asks for the idle loop and then resumes, because the last disable left the animation
 * paused.
 */
#include "app/LoadingAnimationController.h"
#include "engine/core/ComponentRegistrar.h"

void LoadingAnimationController::OnEnable() {
    PlayAnimationWithName(IdleAnimation, true);
    ResumeAnimation();
}

void LoadingAnimationController::OnDisable() { PauseAnimation(); }

ENGINE_COMPONENT(LoadingAnimationController)
