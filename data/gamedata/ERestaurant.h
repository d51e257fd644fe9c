/*
 * Numbers the restaurants from 1 to 13 in one run, whereas the food codes count them afresh within
 * each country.
 */
#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

ENGINE_ENUM(ERestaurant, int, (DonutTruck, 1), (BurgerTruck, 2), (BreakfastDinnerTruck, 3), (SteakGrillTruck, 4),
            (PatisserieTruck, 5), (Cafe, 6), (FineDining, 7), (SushiBar, 8), (Bento, 9), (Seafood, 10), (Pizzeria, 11),
            (Caffe, 12), (Ristorante, 13))

}  // namespace Panterra::GameData
