/*
 * Both overrides hand their own name list to the inherited PlayFromList, with looping on only for
 * the move animation.
 */
#include "kitchen/machine/MilkShakerAnimationController.h"

#include "engine/core/ComponentRegistrar.h"

void MilkShakerAnimationController::PlayIdleAnim(int levelIndex) {
    PlayFromList(idleAnim, levelIndex, false, "idleAnim");
}

void MilkShakerAnimationController::PlayMoveAnim(int levelIndex) {
    PlayFromList(moveAnim, levelIndex, true, "moveAnim");
}

ENGINE_COMPONENT(MilkShakerAnimationController)
