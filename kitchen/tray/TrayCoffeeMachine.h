#pragma once
// The cup tray of a coffee or hot-chocolate station: the tray, its position and its handle follow the
// owning machine's level, the cup and the pour follow the drink's. The cup shows as inactive until the
// drink's cook time has passed (at once under the instant-cook booster), then ready.
#include <vector>

#include "data/gamedata/EMachine.h"
#include "engine/anim/SkeletonGraphic.h"
#include "kitchen/tray/HandleHotChocolateController.h"
#include "kitchen/tray/TrayCookGive.h"

namespace Brasswick::Panterra::Core::Machine {
class AutoSpawnMachineMultipleClock;
}

class TrayCoffeeMachine : public TrayCookGive {
public:
    Engine::Ref<Engine::SkeletonGraphic> cup;              // optional
    Engine::Ref<Engine::SkeletonGraphic> tray;             // optional
    Engine::Ref<Engine::SkeletonGraphic> skeletonGraphic;  // optional: the pour, with its chocolate player
    Engine::Ref<HandleHotChocolateController> handleChocolate;
    bool isCustomizeTrayPosition = false;
    bool isRotation = false;
    Engine::Ref<Brasswick::Panterra::Core::Machine::AutoSpawnMachineMultipleClock> AutoSpawnMachineMultipleClock;
    std::vector<Engine::Vector3> positionWithLevel;  // by the owning machine's level
    Panterra::GameData::EMachine MachineType = Panterra::GameData::EMachine::None;
    ENGINE_FIELDS_BASE(TrayCoffeeMachine, TrayCookGive, cup, tray, skeletonGraphic, handleChocolate,
                       isCustomizeTrayPosition, isRotation, AutoSpawnMachineMultipleClock, positionWithLevel,
                       MachineType)

    int machineLevel = 0;
    float TimeCook() const { return _timeCook; }

    // The cooking tray's set-up, then the tray's animation by the player's level of MachineType.
    void Start() override;
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;

protected:
    // Whether a ready drink goes under the tray itself when no food container is set.
    virtual bool ReadyUnderTrayWithoutContainer() const { return true; }

private:
    static void SetStarting(Engine::SkeletonGraphic& skeleton, const std::string& animation);
};
