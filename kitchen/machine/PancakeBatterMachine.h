#pragma once
// The pancake batter station: tapped to pour; each batch places as many pancakes as the machine's level.
// Its body skeleton pours ("cooking", "cooking2", "cooking3") and idles ("idle", "idle2", "idle3") by level,
// with the smoke beside it.
#include "engine/anim/SkeletonAnimation.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class PancakeBatterMachine : public ClickSpawnMachineOneClock {
public:
    Engine::Ref<Engine::GameObject> traysReference;
    Engine::Ref<Engine::SkeletonAnimation> skeletonObject;
    Engine::Ref<Engine::SkeletonAnimation> smokeAnimation;
    ENGINE_FIELDS_BASE(PancakeBatterMachine, ClickSpawnMachineOneClock, traysReference, skeletonObject, smokeAnimation)

    void Init() override;
    void PlayMoveAnimation(const Engine::Message* message) override;
    void PlayIdleAnimation(const Engine::Message* message) override;
    void SpawnComplete() override;
    void SetMaskIdleAnimation(int level);
};

}  // namespace Brasswick::Panterra::Core::Machine
