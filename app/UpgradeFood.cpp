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
    const std::string name(Engine::EnumName(foodType));
    PopupUpgrade* board = Board();
    bool found = false;
    if (board)
        for (const auto& f : board->FoodDatas())
            if (f.type == name) {
                Data = f;
                itemLevelUnlock = f.levelUnlock;
                found = true;
                break;
            }
    if (!found) Engine::LogWarning("upgrade item: the board's foods hold no " + name);
    type = name;
    const auto* saved = SavedEntry(UserDatabaseController::UserAssetFoods(), name);
    CheckItemUnlocked(saved != nullptr);
    if (!saved) return;
    userItemData = *saved;
    std::vector<int> prices, priorities, levels;
    for (const auto& step : Data.upgrade) {
        prices.push_back(step.price);
        priorities.push_back(step.recommendPriority);
        levels.push_back(step.recommendLevel);
    }
    SetValue(name, true, saved->value,
             Pictures(board ? board->FoodItemUpgrade().get() : nullptr, static_cast<int>(foodType)), std::move(prices),
             std::move(priorities), std::move(levels));
    ShowInfo(imageLevelArray, priceUpgrade);
}

std::vector<int> UpgradeFood::Profits() const {
    std::vector<int> out;
    for (const auto& step : Data.upgrade) out.push_back(step.profit);
    return out;
}

ENGINE_COMPONENT(UpgradeFood)
