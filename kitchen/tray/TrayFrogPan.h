#pragma once
// The frog-legs pan: its pan animation loops while frog legs fry on it.
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/tray/TrayCookProduct.h"

class TrayFrogPan : public TrayCookProduct {
public:
    Engine::Ref<AnimationGraphicController> animController;
    ENGINE_FIELDS_BASE(TrayFrogPan, TrayCookProduct, animController)

    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* food) override;
};
