#pragma once
#include <string>

#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/machine/SpawnFoodMachine.h"

// Plays the flour mill's run once when it shows and after each tap that spawned ravioli.
class RavioliSpawnMachine : public SpawnFoodMachine {
public:
    Engine::Ref<AnimationGraphicController> skeleton;
    ENGINE_FIELDS_BASE(RavioliSpawnMachine, SpawnFoodMachine, skeleton)

    void SetImage() override;
    void TaskOnRelease() override;
    std::string RunAnimationName() const;

private:
    void PlayRun();
};
