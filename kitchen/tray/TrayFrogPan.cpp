/*
 * Shows and loops the pan animation when a food is placed and hides it when the food is removed,
 * each time after the base tray's own work.
 */
#include "kitchen/tray/TrayFrogPan.h"

#include "engine/core/ComponentRegistrar.h"

void TrayFrogPan::SetFood(Brasswick::Panterra::Core::Food::FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCookProduct::SetFood(newFood, timeCook, timeBurn);
    if (!newFood) return;
    if (AnimationGraphicController* anim = animController.Get()) {
        // Switched on before playing, because RemoveFood leaves the object inactive.
        anim->gameObject().SetActive(true);
        anim->PlayAnimationWithName("frogpan", true);
    }
}

void TrayFrogPan::RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* removed) {
    TrayCookProduct::RemoveFood(removed);
    if (AnimationGraphicController* anim = animController.Get()) anim->gameObject().SetActive(false);
}

ENGINE_COMPONENT(TrayFrogPan)
