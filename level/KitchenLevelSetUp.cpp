/*
 * Replaces the global current player with a new one, then builds the data handle, the services and
 * the gameplay controllers on three game objects. The struct returned holds plain pointers to
 * components that belong to those objects, so it must not delete them.
 */
#include "level/KitchenLevelSetUp.h"

#include <memory>

#include "data/MenuController.h"
#include "data/userdata/MainPlayerData.h"
#include "level/BoosterController.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "tutorial/TutorialController.h"

namespace Panterra::Controller {

KitchenLevelSetUp KitchenLevelSetUp::Create(int mapLevel, int level) {
    auto player = std::make_shared<Panterra::UserData::MainPlayerData>();
    UserGameProgress progress;
    progress.currentCountry = "NewYork";
    Country country;
    country.id = 1;
    country.countryName = "NewYork";
    country.currentRestaurant = "BurgerTruck";
    // Independent of `level`: Create(12, 3) gives a player at map level 12 and a handle for level
    // 3.
    country.nextMapLevel = mapLevel;
    progress.countries.push_back(country);
    player->SetUserProgressData(progress);
    // Set before the first component is added, so a component that looks for the player on waking
    // finds this one.
    Panterra::UserData::MainPlayerData::currentPlayer = player;

    KitchenLevelSetUp made;
    made.data = Engine::GameObject::Create("GameplayDataHandle")->AddComponent<GameData::GameplayDataHandle>();
    made.data->LevelData.level = level;
    auto* services = Engine::GameObject::Create("Services");
    made.booster = services->AddComponent<BoosterController>();
    made.tutorial = services->AddComponent<TutorialController>();
    made.menu = services->AddComponent<MenuController>();
    auto* gameplay = Engine::GameObject::Create("Gameplay");
    made.level = gameplay->AddComponent<GameplayController>();
    made.customers = gameplay->AddComponent<CustomerController>();
    return made;
}

}  // namespace Panterra::Controller
