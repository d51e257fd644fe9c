/*
 * Turns the cooking stages of a food into pictures, with the blink as its only state. Each stage
 * looks its sprite up by the food's level and keeps the old picture when the table has no entry,
 * while the blink and the overlay's visibility change all the same.
 */
#include "kitchen/food/CookVisuals.h"

#include "kitchen/LevelTable.h"
#include "kitchen/food/FoodBase.h"

namespace Brasswick::Panterra::Core::Food {

namespace {
const std::string* Sprite(const FoodBase& food, const std::vector<std::string>& table, std::string_view tableName) {
    return AtLevel(table, food.Level(), food.gameObject().name, tableName);
}
}  // namespace

void CookVisuals::Cooked(FoodBase& food, const std::vector<std::string>& cooked) {
    if (const std::string* sprite = Sprite(food, cooked, "listImageCooked")) food.SetImage(*sprite);
}

void CookVisuals::Burning(FoodBase& food, Engine::Image* overlay, const std::vector<std::string>& burning,
                          std::string_view tableName, Engine::Ref<::Panterra::Controller::GameplayController> level) {
    if (overlay) {
        if (const std::string* sprite = Sprite(food, burning, tableName)) overlay->sprite = *sprite;
        overlay->gameObject().SetActive(true);
    }
    // Called even without an overlay: Start then stops a running blink and begins no new one.
    blink_.Start(overlay, &food, level);
}

void CookVisuals::Burned(FoodBase& food, Engine::Image* overlay, const std::vector<std::string>& burned) {
    // Burned ends the burning stage even when no burned sprite is found.
    StopBurning(overlay);
    if (const std::string* sprite = Sprite(food, burned, "listImageBurned")) food.SetImage(*sprite);
}

void CookVisuals::StopBurning(Engine::Image* overlay) {
    blink_.Stop();
    if (overlay) overlay->gameObject().SetActive(false);
}

}  // namespace Brasswick::Panterra::Core::Food
