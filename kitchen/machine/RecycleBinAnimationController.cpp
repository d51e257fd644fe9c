/*
 * Puts a skeleton check in front of the base start-up and the event registration, so a bin without
 * a skeleton skips both. The opening makes the same check.
 */
#include "kitchen/machine/RecycleBinAnimationController.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"

void RecycleBinAnimationController::Awake() {
    // A skeleton given later (from code) plays, but stays out of the level's pause list.
    if (SkeletonAnim()) AnimationController::Awake();
}

void RecycleBinAnimationController::OnEnable() {
    // Checked again on each enable, so a skeleton assigned later is registered from the next
    // enable on.
    if (SkeletonAnim()) RegisterEvent();
}

void RecycleBinAnimationController::OnDisable() {
    if (SkeletonAnim()) UnRegisterEvent();
}

void RecycleBinAnimationController::PlayOpenAnim() {
    if (!SkeletonAnim()) {
        Engine::LogError("bin animation '" + gameObject().name + "' has no skeleton: its opening is skipped");
        return;
    }
    if (!openAnimName.empty()) PlayAnimationWithName(openAnimName, false);
}

ENGINE_COMPONENT(RecycleBinAnimationController)
