#pragma once
// A restaurant's pictures of its extra shift and of its bonus level, as the road's template lists them.
#include <string>

#include "data/gamedata/ERestaurant.h"
#include "engine/base/Fields.h"

struct RestaurantShiftBonusImage {
    Panterra::GameData::ERestaurant restaurant = Panterra::GameData::ERestaurant::DonutTruck;
    std::string shiftSprite;
    std::string bonusSprite;
    ENGINE_FIELDS(RestaurantShiftBonusImage, restaurant, shiftSprite, bonusSprite)
};
