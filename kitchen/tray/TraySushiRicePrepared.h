#pragma once
// A tray of cooked rice that acts as a dispenser: a tap places a new food of `foodType` at the destination
// and, only when that worked, uses up the rice it holds. When the destination cannot take it the rice stays.
#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "kitchen/tray/TrayContainer.h"

class FoodController;

class TraySushiRicePrepared : public TrayContainer {
public:
    Panterra::GameData::EFood foodType = Panterra::GameData::EFood::None;
    Panterra::GameData::EMachine machineDestination = Panterra::GameData::EMachine::None;
    bool isToTray = true;
    Engine::Ref<Engine::GameObject> foodSpawn;  // read by no code
    ENGINE_FIELDS_BASE(TraySushiRicePrepared, TrayContainer, foodType, machineDestination, isToTray, foodSpawn)

    Engine::Ref<FoodController> _foodController;

    // The first frame: the level's food controller.
    void Start() override;
    void TaskOnRelease() override;
};
