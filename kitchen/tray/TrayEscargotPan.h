#pragma once
// A snail pan: as many snail spots as the player's level of the escargot pan, and the pan's own animation
// while snails cook on it.
#include <vector>

#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/tray/TrayCookProduct.h"

class TrayEscargotPan : public TrayCookProduct {
public:
    std::vector<Engine::Ref<AnimationGraphicController>> animController;  // the three snail spots
    Engine::Ref<AnimationGraphicController> skeleton;
    ENGINE_FIELDS_BASE(TrayEscargotPan, TrayCookProduct, animController, skeleton)

    // The player's level of the level's escargot pan, read at the first frame; 0 in a level without one.
    // Every pan of a level reads the same value, so none of it outlives the level.
    int machineUserData = 0;

    void Start() override;
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* food) override;

private:
    // "snailspot_lvl" + the level + suffix.
    std::string SpotAnimation(const char* suffix) const;
};
