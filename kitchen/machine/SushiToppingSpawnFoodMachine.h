#pragma once
#include <string>
#include <vector>

#include "kitchen/machine/SpawnFoodMachine.h"

// Also shows the tray picture of the food's level.
class SushiToppingSpawnFoodMachine : public SpawnFoodMachine {
public:
    std::vector<std::string> levelImagesTray;
    Engine::Ref<Engine::Image> trayImg;
    ENGINE_FIELDS_BASE(SushiToppingSpawnFoodMachine, SpawnFoodMachine, levelImagesTray, trayImg)

    void SetImage() override;
};
