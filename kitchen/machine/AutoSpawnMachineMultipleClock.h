#pragma once
// A self-spawning machine whose trays cook each food on their own clock. It fills its trays 200 ms after
// initialisation and refills on every hand-over; its move and idle animations follow the trays' "Fresh"
// and "Cooked" messages.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "kitchen/machine/AutoSpawnMachine.h"

class AnimationGraphicController;

namespace Brasswick::Panterra::Core::Machine {

class AutoSpawnMachineMultipleClock : public AutoSpawnMachine {
public:
    Engine::Ref<AnimationGraphicController> skeletonObject;  // optional
    Engine::Ref<Engine::Image> topImg;                       // optional
    std::vector<std::string> topListSpr;                     // by machine level
    ENGINE_FIELDS_BASE(AutoSpawnMachineMultipleClock, AutoSpawnMachine, skeletonObject, topImg, topListSpr)

    void Init() override;
    void OnDestroy() override;
    void PlayMoveAnimation(const Engine::Message* message) override;
    void PlayIdleAnimation(const Engine::Message* message) override;

protected:
    // None of the drinks is still fresh (true for none; dead entries are skipped).
    static bool NoDrinkFresh(const std::vector<Engine::Ref<Food::FoodBase>>& drinks);

private:
    void RefillCheck(int count);
    std::vector<Engine::MessageDispatcher::ListenerId> listeners_;
};

}  // namespace Brasswick::Panterra::Core::Machine
