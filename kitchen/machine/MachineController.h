#pragma once
// The level's machines, in scene order; registered in the level-scoped table.
#include <vector>

#include "data/gamedata/EMachine.h"
#include "engine/core/GameObject.h"
#include "kitchen/machine/Machine.h"

class MachineController : public Engine::Component {
public:
    std::vector<Engine::Ref<Brasswick::Panterra::Core::Machine::Machine>> machines;
    ENGINE_FIELDS(MachineController, machines)

    void Awake() override;
    // The first machine of that kind that takes part in the level, or null.
    Brasswick::Panterra::Core::Machine::Machine* GetMachineInstance(Panterra::GameData::EMachine kind) const;
};
