#pragma once
// A batch station (the macaroon machine, the rice cooker): tapped to cook; each batch places as many
// foods as the machine's level, not one per tray. Its skeleton cooks ("lvl{L}_cooking") and idles
// ("lvl{L}_complete") by level, with the smoke beside it. Tutorials hear each completion at its start.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Event.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class MaracoonMachine : public ClickSpawnMachineOneClock {
public:
    Engine::Ref<AnimationGraphicController> skeletonObject;
    Engine::Ref<Engine::SkeletonAnimation> smokeAnimation;
    ENGINE_FIELDS_BASE(MaracoonMachine, ClickSpawnMachineOneClock, skeletonObject, smokeAnimation)

    // Raised at the start of every completion, before "FoodFinish" and the spawns; tutorial steps add
    // and remove their listeners.
    Engine::Event<> onSpawnComplete;

    void Init() override;
    void PlayMoveAnimation(const Engine::Message* message) override;
    void PlayIdleAnimation(const Engine::Message* message) override;
    void SpawnComplete() override;
    void SetMaskIdleAnimation(int level);
    // Tray 0; throws std::out_of_range when the machine has no trays.
    TrayContainer* GetFirstSlot() const;
};

}  // namespace Brasswick::Panterra::Core::Machine
