#pragma once
// The upgrade screen of one restaurant: the restaurant's board (an addressable object placed under `board`)
// and its food and machine item pictures. The board and pictures are loaded only when the restaurant
// changes; FetchSprite makes the restaurant the loaded one.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/MachineData.h"
#include "foundation/popup/PopupBase.h"

struct IdentifiSpriteData;

class PopupUpgrade : public PopupBase {
public:
    using ERestaurant = Panterra::GameData::ERestaurant;

    Engine::Ref<Engine::GameObject> board;  // the parent of the restaurant's board
    ENGINE_FIELDS_BASE(PopupUpgrade, PopupBase, board)

    Engine::Ref<Engine::GameObject> CurrentRestaurantObject;  // the board of CurrentRestaurant
    std::optional<ERestaurant> CurrentRestaurant;             // none until a board was loaded
    std::string Restaurant;                                   // the loaded restaurant's name
    std::shared_ptr<const IdentifiSpriteData> foodUpgrade, machineUpgrade;

    // What the last initialisation gave it.
    std::vector<Panterra::GameData::FoodData> rawFoodData;
    std::vector<Panterra::GameData::MachineData> rawMachineData;
    Action actionClose, actionExit;

    virtual void FetchSprite(ERestaurant restaurant, std::shared_ptr<const IdentifiSpriteData> foodUpgrade,
                             std::shared_ptr<const IdentifiSpriteData> machineUpgrade);
    // Exit is the back-key action.
    virtual void Initialized(std::vector<Panterra::GameData::FoodData> rawFoodData,
                             std::vector<Panterra::GameData::MachineData> rawMachineData, Action actionClose,
                             Action actionExit);
};
