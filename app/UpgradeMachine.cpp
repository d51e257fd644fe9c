#include "app/UpgradeMachine.h"

#include "app/PopupUpgrade.h"
#include "data/gamedata/IdentifiSpriteData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using Panterra::UserData::UserDatabaseController;

void UpgradeMachine::GetData() {
    const std::string name(Engine::EnumName(machineType));
    PopupUpgrade* board = Board();
    bool found = false;
    if (board)
        for (const auto& m : board->MachineDatas())
            if (m.type == name) {
                Data = m;
                itemLevelUnlock = m.levelUnlock;
                found = true;
                break;
            }
    if (!found) Engine::LogWarning("upgrade item: the board's machines hold no " + name);
    type = name;
    const auto* saved = SavedEntry(UserDatabaseController::UserAssetMachines(), name);
    CheckItemUnlocked(saved != nullptr);
    if (!saved) return;
    userItemData = *saved;
    std::vector<int> prices, priorities, levels;
    for (const auto& step : Data.upgrade) {
        prices.push_back(step.price);
        priorities.push_back(step.recommendPriority);
        levels.push_back(step.levelRecommend);
    }
    SetValue(name, false, saved->value,
             Pictures(board ? board->MachineItemUpgrade().get() : nullptr, static_cast<int>(machineType)),
             std::move(prices), std::move(priorities), std::move(levels));
    ShowInfo(imageLevelArray, priceUpgrade);
}

std::vector<int> UpgradeMachine::Amounts() const {
    std::vector<int> out;
    for (const auto& step : Data.upgrade) out.push_back(step.slot);
    return out;
}

std::vector<float> UpgradeMachine::TimeCooks() const {
    std::vector<float> out;
    for (const auto& step : Data.upgrade) out.push_back(step.timeCook);
    return out;
}

ENGINE_COMPONENT(UpgradeMachine)
