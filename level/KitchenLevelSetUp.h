#pragma once
// The level around a kitchen looked at alone (a layout opened by itself, the kitchen's tests and
// benchmarks): a player in New York's first restaurant, the level's data handle, and the services and
// gameplay controllers a kitchen looks for, all awake. The data handle has no records yet: the caller adds
// the machine and food records and what the player owns, before the kitchen's first frame.
class BoosterController;
class CustomerController;
namespace VeloraModule::Tutorial {
class TutorialController;
}  // namespace VeloraModule::Tutorial
namespace Panterra::GameData {
class GameplayDataHandle;
}

namespace Panterra::Controller {

class GameplayController;
class MenuController;

struct KitchenLevelSetUp {
    GameData::GameplayDataHandle* data = nullptr;
    BoosterController* booster = nullptr;
    VeloraModule::Tutorial::TutorialController* tutorial = nullptr;
    MenuController* menu = nullptr;
    GameplayController* level = nullptr;
    CustomerController* customers = nullptr;

    // The player has reached map level `mapLevel` of New York; the level being played is `level`.
    static KitchenLevelSetUp Create(int mapLevel, int level);
};

}  // namespace Panterra::Controller
