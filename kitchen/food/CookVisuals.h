#pragma once
// How a cooking food looks as its tray's messages come: the cooked picture, the burning overlay and its
// blink, the burned picture. One home for the ingredients (FoodCook) and the cooked dishes
// (FoodProductCook); the food keeps its tables (virtual, a food may swap them) and passes them in.
#include <string>
#include <string_view>
#include <vector>

#include "kitchen/food/BurnBlink.h"

namespace Brasswick::Panterra::Core::Food {

class FoodBase;

class CookVisuals {
public:
    // The food shows the cooked picture of its level (a level outside the table is logged, nothing changes).
    void Cooked(FoodBase& food, const std::vector<std::string>& cooked);
    // The overlay, when there is one, takes the burning picture of the food's level (`tableName` names the
    // table in the log) and shows; the blink starts on it and dies with the food.
    void Burning(FoodBase& food, Engine::Image* overlay, const std::vector<std::string>& burning,
                 std::string_view tableName, Engine::Ref<::Panterra::Controller::GameplayController> level);
    // The blink ends, the overlay hides and the food shows the burned picture of its level.
    void Burned(FoodBase& food, Engine::Image* overlay, const std::vector<std::string>& burned);
    // The blink ends and the overlay hides; the food's picture stays.
    void StopBurning(Engine::Image* overlay);

    const BurnBlink& Blink() const { return blink_; }

private:
    BurnBlink blink_;
};

}  // namespace Brasswick::Panterra::Core::Food
