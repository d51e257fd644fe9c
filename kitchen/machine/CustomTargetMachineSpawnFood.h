#pragma once
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/SpawnFoodMachine.h"

// Puts its food onto a dish of one particular machine of the scene.
class CustomTargetMachineSpawnFood : public SpawnFoodMachine {
public:
    Engine::Ref<Brasswick::Panterra::Core::Machine::Machine> machineTarget;
    ENGINE_FIELDS_BASE(CustomTargetMachineSpawnFood, SpawnFoodMachine, machineTarget)

    void TaskOnRelease() override;
};
