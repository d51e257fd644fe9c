/*
 * Feeds a machine's record, saved level and pictures into the shared item reading, and turns the
 * record's steps into the lists for the popups.
 */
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
    PopupUpgrade* board = Board();
    // Without a board both pointers are null: ReadItem reports the missing record but still looks
    // up the saved level.
    ReadItem(Engine::EnumName(machineType), false, board ? &board->MachineDatas() : nullptr, Data,
             UserDatabaseController::UserAssetMachines(), board ? board->MachineItemUpgrade().get() : nullptr,
             static_cast<int>(machineType), &Panterra::GameData::MachineUpgrade::levelRecommend);
}

// Keeps the order of the steps, so an index here matches the same index in the price list.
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
