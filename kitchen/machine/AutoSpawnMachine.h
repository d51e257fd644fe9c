#pragma once
// A station that fills its own trays: it counts the foods it holds in `countFood`, which the give trays
// lower at each hand-over; the machines built on it refill on every published value. `countFood` replays
// nothing and publishes inside the assignment, so the start-up fill is a chain of nested spawns.
#include "data/gamedata/EFood.h"
#include "engine/msg/MessageDispatcher.h"
#include "foundation/timer/SubjectProperty.h"
#include "kitchen/machine/Machine.h"

class MachineAnimationController;

namespace Brasswick::Panterra::Core::Machine {

class AutoSpawnMachine : public Machine {
public:
    ::Panterra::GameData::EFood foodType = ::Panterra::GameData::EFood::None;
    bool isCheckOrangeJuicer = false;  // set: initialisation leaves the idle animation alone
    ENGINE_FIELDS_BASE(AutoSpawnMachine, Machine, foodType, isCheckOrangeJuicer)

    VeloraModule::SubjectProperty<int> countFood;  // from 0

    ::Panterra::GameData::EFood FoodType() const { return foodType; }
    // The controller on the machine's own object, taken at initialisation; null without one.
    ::MachineAnimationController* MachineAnimationController() const { return animationController_.Get(); }

    void Init() override;
    // The message that called them, or null from code.
    virtual void PlayMoveAnimation(const Engine::Message* message);
    virtual void PlayIdleAnimation(const Engine::Message* message);

    bool IsSelfSpawning() const override { return true; }
    void LowerFoodCount() override;

protected:
    // One food of its kind into the first empty unlocked tray of the first machine of its type.
    void SpawnOneFood();

private:
    Engine::Ref<::MachineAnimationController> animationController_;
};

}  // namespace Brasswick::Panterra::Core::Machine
