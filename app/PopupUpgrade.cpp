#include "app/PopupUpgrade.h"

#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/IdentifiSpriteData.h"
#include "engine/core/ComponentRegistrar.h"

void PopupUpgrade::FetchSprite(ERestaurant restaurant, std::shared_ptr<const IdentifiSpriteData> food,
                               std::shared_ptr<const IdentifiSpriteData> machine) {
    CurrentRestaurant = restaurant;
    foodUpgrade = std::move(food);
    machineUpgrade = std::move(machine);
}

void PopupUpgrade::Initialized(std::vector<Panterra::GameData::FoodData> foods,
                               std::vector<Panterra::GameData::MachineData> machines, Action close, Action exit) {
    rawFoodData = std::move(foods);
    rawMachineData = std::move(machines);
    actionClose = std::move(close);
    actionExit = std::move(exit);
    exitAction = actionExit;
}

ENGINE_COMPONENT(PopupUpgrade)
