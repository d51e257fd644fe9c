/*
 * Fits the shared upgrade item to foods by handing the base the board's records and pictures and
 * the player's owned foods, and by listing profits from the item's own record.
 */
#include "app/UpgradeFood.h"

#include "app/PopupUpgrade.h"
#include "data/gamedata/IdentifiSpriteData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using Panterra::UserData::UserDatabaseController;

void UpgradeFood::GetData() {
    // Without a board, null goes in for both the records and the pictures.
    PopupUpgrade* board = Board();
    ReadItem(Engine::EnumName(foodType), true, board ? &board->FoodDatas() : nullptr, Data,
             UserDatabaseController::UserAssetFoods(), board ? board->FoodItemUpgrade().get() : nullptr,
             static_cast<int>(foodType), &Panterra::GameData::UpgradeFood::recommendLevel);
}

std::vector<int> UpgradeFood::Profits() const {
    std::vector<int> out;
    for (const auto& step : Data.upgrade) out.push_back(step.profit);
    return out;
}

ENGINE_COMPONENT(UpgradeFood)
