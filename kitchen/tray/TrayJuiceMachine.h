#pragma once
// The glass tray of a juice station: one, two or three juicer bodies and cups stand beside it by the
// player's level of the "JuiceMachine"; the pouring body and its cup run from the drink's placing until
// it is cooked, then the body idles and the cup hides.
#include <vector>

#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/tray/TrayCookGive.h"

class TrayJuiceMachine : public TrayCookGive {
public:
    std::vector<Engine::Ref<AnimationGraphicController>> animController;  // the three juicer bodies
    std::vector<Engine::Ref<AnimationGraphicController>> cupAnim;         // the three cups
    Engine::Ref<AnimationGraphicController> skeleton;                     // the pouring body
    Engine::Ref<AnimationGraphicController> cup;                          // its cup
    ENGINE_FIELDS_BASE(TrayJuiceMachine, TrayCookGive, animController, cupAnim, skeleton, cup)

    int machineLevel = 0;  // 0 when the player has no "JuiceMachine" entry

    // The cooking tray's set-up, then the bodies and cups by machineLevel; without the player's entry they
    // are left as they stand (logged once) and the tray still cooks and gives.
    void Start() override;
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;

private:
    void ShowBodiesAndCups();
};
