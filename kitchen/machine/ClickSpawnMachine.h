#pragma once
// A station that is tapped to make its food (the tap itself is its one-clock subclass's).
#include "data/gamedata/EFood.h"
#include "engine/msg/MessageDispatcher.h"
#include "kitchen/machine/Machine.h"

class MachineAnimationController;

namespace Brasswick::Panterra::Core::Machine {

class ClickSpawnMachine : public Machine {
public:
    ::Panterra::GameData::EFood foodType = ::Panterra::GameData::EFood::None;
    ENGINE_FIELDS_BASE(ClickSpawnMachine, Machine, foodType)

    ::Panterra::GameData::EFood FoodType() const { return foodType; }
    // The controller on the machine's own object, taken at initialisation; null without one.
    ::MachineAnimationController* MachineAnimationController() const { return animationController_.Get(); }

    void Init() override;
    // The message that called them, or null from code.
    virtual void PlayMoveAnimation(const Engine::Message* message);
    virtual void PlayIdleAnimation(const Engine::Message* message);

private:
    Engine::Ref<::MachineAnimationController> animationController_;
};

}  // namespace Brasswick::Panterra::Core::Machine
