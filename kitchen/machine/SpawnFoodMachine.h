#pragma once
// An ingredient dispenser: a tap spawns its food into a free tray of its machine, or onto a dish waiting
// there. It shows only when the player owns its food.
#include <string>
#include <vector>

#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "engine/ui/Image.h"
#include "foundation/button/BaseButton.h"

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
