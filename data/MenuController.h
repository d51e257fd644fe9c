#pragma once
// The holder of the current country's game data, found in the long-lived table. Loading the country
// grows here; until then whoever has the data fills restaurantDatas and foodByOrderData and raises isLoaded.
#include <vector>

#include "data/gamedata/RestaurantData.h"
#include "engine/core/GameObject.h"
#include "level/records/CustomerOrderData.h"

namespace Panterra::Controller {

class MenuController : public Engine::Component {
public:
    std::vector<GameData::RestaurantData> restaurantDatas;
    // The country's designed customer orders.
    GameData::CustomerOrderData foodByOrderData;
    // The current country's data are ready; the loading screen waits for it before it lets a scene show.
    bool isLoaded = false;
    bool IsDataLoaded() const { return isLoaded; }

    void Awake() override;
    void OnDestroy() override;

    // The restaurant of that ERestaurant name, or nullptr.
    const GameData::RestaurantData* FindRestaurant(const std::string& type) const;
};

}  // namespace Panterra::Controller
