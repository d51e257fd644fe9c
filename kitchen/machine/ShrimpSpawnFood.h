#pragma once
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/SpawnFoodMachine.h"

// Spawns a shrimp only while its grill has a free tray.
class ShrimpSpawnFood : public SpawnFoodMachine {
public:
    Engine::Ref<Brasswick::Panterra::Core::Machine::Machine> shrimpGrill;
    ENGINE_FIELDS_BASE(ShrimpSpawnFood, SpawnFoodMachine, shrimpGrill)

    void TaskOnRelease() override;
};
