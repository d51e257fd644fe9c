/*
 * Gives newly reached foods and machines their first level and, on exit, runs the closing steps in
 * order. Initialized stores both item lists, which the grants and the search for the cheapest next
 * upgrade read, so it has to come before GetMinUpgradeValue can find a price. Exit leads through
 * Hide to AfterHidden, which goes on to CheckFreeCoin after a purchase. Levels, coins and gift
 * counts live in UserDatabaseController, not in the popup.
 */
#include "app/PopupUpgrade.h"

#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/IdentifiSpriteData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Find.h"
#include "engine/task/Routines.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"
#include "map/CountryMenu.h"
#include "map/RealMenuController.h"
#include "map/UpgradeRestaurantButton.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/records/FreeRewardAds.h"

using Panterra::UserData::UserDatabaseController;

namespace {
// With an unlocked level of 12 and a highest map level of 10, reached is 10: an item with
// levelUnlock 10 gets level 1 and one with 11 is skipped.
template <class List>
void GiveFirstLevels(const List& items, std::vector<Panterra::GameData::StringIntSerialize>& saved, bool food) {
    const int reached = std::min(UserDatabaseController::UserAssetCurrentMapLevelUnlock(),
                                 UserDatabaseController::UserAssetMaxMapLevel());
    for (const auto& item : items) {
        if (item.levelUnlock > reached) continue;
        bool owned = false;
        // An entry counts as owned whatever its level, so an upgraded item is not set back to 1.
        for (const auto& e : saved) owned = owned || e.key == item.type;
        if (owned) continue;
        if (food) UserDatabaseController::SetUserAssetFood(item.type, 1);
        else UserDatabaseController::SetUserAssetMachine(item.type, 1);
    }
}

// Lowers best wherever an owned item's next step is cheaper. The saved level is the index of that
// step: with prices 0, 50 and 120, level 1 offers 50, level 2 offers 120, and level 3 is past the
// end and offers nothing.
template <class List>
void CheapestOf(const List& items, const std::vector<Panterra::GameData::StringIntSerialize>& saved, int& best) {
    for (const auto& item : items)
        for (const auto& e : saved) {
            if (e.key != item.type) continue;
            if (e.value >= 0 && e.value < static_cast<int>(item.upgrade.size())) {
                const int price = item.upgrade[static_cast<std::size_t>(e.value)].price;
                if (price > 0 && price < best) best = price;
            }
            // The first saved entry of a type decides; further ones are not looked at.
            break;
        }
}
}  // namespace

void PopupUpgrade::FetchSprite(ERestaurant restaurant, std::shared_ptr<const IdentifiSpriteData> food,
                               std::shared_ptr<const IdentifiSpriteData> machine) {
    CurrentRestaurant = restaurant;
    foodUpgrade = std::move(food);
    machineUpgrade = std::move(machine);
}

void PopupUpgrade::Initialized(std::vector<Panterra::GameData::FoodData> foods,
                               std::vector<Panterra::GameData::MachineData> machines, Action close, Action exit) {
    rawFoodData = std::move(foods);
    rawMachineData = std::move(machines);
    actionClose = std::move(close);
    actionExit = std::move(exit);
    CheckMaxUpgrade();
    Engine::Ref<PopupUpgrade> self(this);
    BindExit(buttonExit, [self] {
        if (self) self->Exit();
    });
}

void PopupUpgrade::CheckFoodUnlocked() { GiveFirstLevels(rawFoodData, UserDatabaseController::UserAssetFoods(), true); }

void PopupUpgrade::CheckMachineUnlocked() {
    GiveFirstLevels(rawMachineData, UserDatabaseController::UserAssetMachines(), false);
}

int PopupUpgrade::GetMinUpgradeValue() const {
    int best = kNoUpgradeValue;
    // The same best goes through both lists, so the result is the minimum over foods and machines
    // together.
    CheapestOf(rawFoodData, UserDatabaseController::UserAssetFoods(), best);
    CheapestOf(rawMachineData, UserDatabaseController::UserAssetMachines(), best);
    return best;
}

void PopupUpgrade::Exit() {
    Engine::Ref<PopupUpgrade> self(this);
    // Copied before Hide, so the call below does not depend on the popup or its field after hiding
    // has begun.
    const Action close = actionClose;
    Hide([self] {
        if (self) self->AfterHidden();
    });
    if (close) close();
}

void PopupUpgrade::AfterHidden() {
    if (actionExit) actionExit();
    auto* menu = FindService<RealMenuController>();
    std::vector<UpgradeRestaurantButton*> buttons;
    if (menu && menu->CountryMenu)
        for (auto& b : menu->CountryMenu->upgradeRestaurantButtons) {
            if (b) buttons.push_back(b.Get());
        }
    else buttons = Engine::FindObjectsOfType<UpgradeRestaurantButton>();  // the stand-in menu's
    for (auto* b : buttons) Engine::Run(b->CheckFullMaxLevelItem(), b);
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) {
        const int clips = static_cast<int>(sound->soundAssetInScene.BackGroundMusics().size());
        // Without clips there is no range to pick from, so the music is left as it is.
        if (clips > 0) sound->PlayBackgroundMusic(sound->RandomBgm(0, clips, ""), true, 1, 0, 3, 3, nullptr, nullptr);
    }
    if (menu && menu->upgradedItem) {
        // Cleared before the check, so one purchase leads to one check and a later exit without
        // buying does not repeat it.
        menu->upgradedItem = false;
        CheckFreeCoin();
    }
}

void PopupUpgrade::CheckFreeCoin() {
    // With 80 coins and a cheapest step of 50 nothing is offered. With no step left the minimum is
    // 1,000,000,000, so a smaller balance goes on to the checks below.
    if (UserDatabaseController::UserAssetSecondaryCurrency() >= GetMinUpgradeValue()) return;
    const Engine::DateTime last(UserDatabaseController::GetLastFreeCoinTime());
    // Dates are compared, not hours passed: a claim at 23:50 counts as yesterday's at 00:10. The
    // reset has to come before the count and total are read below.
    if (last.Date() < Engine::Clock::Today()) UserDatabaseController::ResetFreeCoin();
    auto& remote = Platform::Backend::RemoteConfig::DefaultInstance();
    FreeRewardAds gift{200, 1000, 3, 2000};
    try {
        // If the text cannot be parsed, the exception comes before the assignment and gift keeps
        // its starting values.
        gift = Engine::FromJsonText<FreeRewardAds>(remote.GetString("FREE_COIN_UPGRADE"));
    } catch (const std::exception& e) {
        Engine::LogError(std::string("free coins: FREE_COIN_UPGRADE cannot be read, the defaults hold: ") + e.what());
    }
    // Tested after the reset, so a new day clears the old counts even while the offer is switched
    // off.
    if (!remote.GetBool("ENABLE_FREE_COIN_UPGRADE")) return;
    if (UserDatabaseController::GetFreeCoinCount() >= gift.time) return;
    if (UserDatabaseController::GetTotalFreeCoin() >= gift.total) return;
    if (auto* popups = FindService<PopupController>()) popups->ShowFreeCoinUpgradePopup();
}

ENGINE_COMPONENT(PopupUpgrade)
