#pragma once
// The holder of the current country's game data, found in the long-lived table. Loading the country
// grows here; until then whoever has the data fills restaurantDatas.
#include <vector>

#include "data/gamedata/RestaurantData.h"
#include "engine/core/GameObject.h"

namespace Panterra::Controller {

class MenuController : public Engine::Component {
public:
    std::vector<GameData::RestaurantData> restaurantDatas;

    void Awake() override;
    void OnDestroy() override;

    // Switches to the (already changed) current country: reloads its level data and loads the scene "menu".
    virtual void DoSelectionCountry();

    // The restaurant of that ERestaurant name, or nullptr.
    const GameData::RestaurantData* FindRestaurant(const std::string& type) const;
};

}  // namespace Panterra::Controller
