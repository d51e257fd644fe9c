/*
 * Each method picks a name list and a loop flag for the inherited PlayFromList: only the full
 * animation loops. The level index is passed on unchanged.
 */
#include "kitchen/machine/OrangeJuicerAnimationController.h"

#include "engine/core/ComponentRegistrar.h"

void OrangeJuicerAnimationController::PlayIdleAnim(int levelIndex) {
    PlayFromList(idleAnim, levelIndex, false, "idleAnim");
}

void OrangeJuicerAnimationController::PlayMoveAnim(int levelIndex) {
    PlayFromList(fillAnim, levelIndex, false, "fillAnim");
}

void OrangeJuicerAnimationController::PlayFullAnim(int levelIndex) {
    PlayFromList(fullAnim, levelIndex, true, "fullAnim");
}

ENGINE_COMPONENT(OrangeJuicerAnimationController)
