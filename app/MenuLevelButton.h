#pragma once
// A level button of the stand-in menu: a tap starts that level of the current country through the level
// starter, as the road map's buttons will. The --level start goes through StartLevel too. Unlike the
// road map, the stand-in starts any level: it opens the player's road up to the level it starts. With no
// life left (and no infinite lives) a tap opens the get-more-lives popup instead.
#include <string>
#include <vector>

#include "foundation/button/BaseButton.h"

namespace Panterra::GameData {
struct LevelData;
struct RestaurantData;
}  // namespace Panterra::GameData

class MenuLevelButton : public Panterra::Utility::BaseButton {
public:
    std::string restaurant;  // the ERestaurant name, "DonutTruck"
    int level = 0;
    ENGINE_FIELDS_BASE(MenuLevelButton, BaseButton, restaurant, level)

    void TaskOnRelease() override;

    // Starts that level of the loaded country's data. False, with `why` as one line, when the country
    // has no such restaurant, the restaurant no such level, or the starter refuses it (no life left).
    static bool StartLevel(const std::string& restaurant, int level, std::string& why);
    // That level of that restaurant among `restaurants`, or null with `why` as one line.
    static const Panterra::GameData::LevelData* FindLevel(
        const std::vector<Panterra::GameData::RestaurantData>& restaurants, const std::string& restaurant, int level,
        std::string& why);
};
