#pragma once
// An ingredient dispenser: a tap spawns its food into a free tray of its machine, or onto a dish waiting
// there. It shows only when the player owns its food.
#include <string>
#include <vector>

#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "engine/ui/Image.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/button/BaseButton.h"
#include "kitchen/machine/Machine.h"

class FoodController;
namespace Panterra::Controller {
class GameplayController;
}

class SpawnFoodMachine : public Panterra::Utility::BaseButton {
public:
    Panterra::GameData::EFood foodType = Panterra::GameData::EFood::None;
    Panterra::GameData::EMachine machineDestination = Panterra::GameData::EMachine::None;
    bool isToTray = true;                  // into an empty tray; false: onto a dish there
    std::vector<std::string> levelImages;  // per food level
    Engine::Ref<Engine::Image> isChilden;  // a child image that carries the picture
    ENGINE_FIELDS_BASE(SpawnFoodMachine, BaseButton, foodType, machineDestination, isToTray, levelImages, isChilden)

    int _level = 0;
    bool isUnlock = false;
    Engine::Ref<Panterra::Controller::GameplayController> gameplayController;
    Engine::Ref<FoodController> _foodController;
    Engine::Ref<Engine::GameObject> effectGameoject;

    void Start() override;
    void TaskOnPress() override {}
    void TaskOnRelease() override;
    virtual void SetImage();
    void CheckIsUnlocked(Panterra::GameData::EFood type);

protected:
    // The image that received the picture.
    Engine::Image* PictureImage() const;
    FoodController* Foods() const;
};

// Plays the flour mill's run once when it shows and after each tap that spawned ravioli.
class RavioliSpawnMachine : public SpawnFoodMachine {
public:
    Engine::Ref<AnimationGraphicController> skeleton;
    ENGINE_FIELDS_BASE(RavioliSpawnMachine, SpawnFoodMachine, skeleton)

    void SetImage() override;
    void TaskOnRelease() override;
    std::string RunAnimationName() const;

private:
    void PlayRun();
};

// Also shows the tray picture of the food's level.
class SushiToppingSpawnFoodMachine : public SpawnFoodMachine {
public:
    std::vector<std::string> levelImagesTray;
    Engine::Ref<Engine::Image> trayImg;
    ENGINE_FIELDS_BASE(SushiToppingSpawnFoodMachine, SpawnFoodMachine, levelImagesTray, trayImg)

    void SetImage() override;
};

// Its picture takes the sprite's own size.
class NativeSizeSpawnFoodMachine : public SpawnFoodMachine {
public:
    void SetImage() override;
};

// Spawns a shrimp only while its grill has a free tray.
class ShrimpSpawnFood : public SpawnFoodMachine {
public:
    Engine::Ref<Brasswick::Panterra::Core::Machine::Machine> shrimpGrill;
    ENGINE_FIELDS_BASE(ShrimpSpawnFood, SpawnFoodMachine, shrimpGrill)

    void TaskOnRelease() override;
};

// Puts its food onto a dish of one particular machine of the scene.
class CustomTargetMachineSpawnFood : public SpawnFoodMachine {
public:
    Engine::Ref<Brasswick::Panterra::Core::Machine::Machine> machineTarget;
    ENGINE_FIELDS_BASE(CustomTargetMachineSpawnFood, SpawnFoodMachine, machineTarget)

    void TaskOnRelease() override;
};
