#pragma once
// The level's dispensers, in scene order; registered in the level-scoped table.
#include <vector>

#include "engine/core/GameObject.h"
#include "kitchen/machine/SpawnFoodMachine.h"

class SpawnFoodContainer : public Engine::Component {
public:
    std::vector<Engine::Ref<SpawnFoodMachine>> spawnFoods;
    ENGINE_FIELDS(SpawnFoodContainer, spawnFoods)

    void Awake() override;
};
