/*
 * Plays the mill's run once whenever the picture is set and whenever a release gets a yes from the
 * food controller.
 */
#include "kitchen/machine/RavioliSpawnMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/machine/FoodController.h"

// Level 2 gives "flourmill_lv2"; the level is not range-checked here.
std::string RavioliSpawnMachine::RunAnimationName() const { return "flourmill_lv" + std::to_string(_level); }

void RavioliSpawnMachine::PlayRun() {
    if (auto* s = skeleton.Get()) s->PlayAnimationWithName(RunAnimationName(), false);
}

void RavioliSpawnMachine::SetImage() {
    SpawnFoodMachine::SetImage();
    PlayRun();
}

void RavioliSpawnMachine::TaskOnRelease() {
    auto* foods = Foods();
    // The result of this call alone decides whether the mill runs.
    if (foods && foods->CheckCanSpawnFood(foodType, Panterra::GameData::EMachine::RavioliPan, true)) PlayRun();
}

ENGINE_COMPONENT(RavioliSpawnMachine)
