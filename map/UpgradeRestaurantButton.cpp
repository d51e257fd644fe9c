/*
 * Decides what a tap on a restaurant's button opens and whether the restaurant counts as fully
 * upgraded. Both the check and the board take copies of the food and machine lists through the
 * DoLoad methods, pass them through workers and wait for the pair. The check then compares the
 * lists with the saved levels and sets the marks through MarkFull; the board hands them to the
 * upgrade popup. Services are looked up at each use, and callbacks that outlive a call hold
 * references they test first.
 */
#include "map/UpgradeRestaurantButton.h"

#include "data/MenuController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Routines.h"
#include "engine/task/WhenAll.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"
#include "map/PopupStartLevel.h"
#include "map/RealMenuController.h"

using Panterra::Controller::MenuController;
using Panterra::UserData::UserDatabaseController;

namespace {
// The record is found by the enum's name, so the names in the game data must match the
// enumerators; null without a menu or a record.
const Panterra::GameData::RestaurantData* DataOf(const MenuController* menu, Panterra::GameData::ERestaurant r) {
    return menu ? menu->FindRestaurant(std::string(Engine::EnumName(r))) : nullptr;
}

// True when each item has a saved entry, is unlocked by the highest level reached and has a saved
// value of at least its number of upgrades. With 3 upgrades, levelUnlock 12 and highest 15, a
// saved 3 passes and a saved 2 fails. An empty list counts as finished.
template <class List>
bool AllFinished(const List& items, const std::vector<Panterra::GameData::StringIntSerialize>& saved, int highest) {
    for (const auto& item : items) {
        const Panterra::GameData::StringIntSerialize* entry = nullptr;
        for (const auto& e : saved)
            if (e.key == item.type) {
                entry = &e;
                break;
            }
        if (!entry || item.levelUnlock > highest || entry->value < static_cast<int>(item.upgrade.size())) return false;
    }
    return true;
}
}  // namespace

std::optional<std::vector<Panterra::GameData::FoodData>> UpgradeRestaurantButton::DoLoadFoodData(
    const MenuController* menuController) const {
    if (const auto* data = DataOf(menuController, restaurant)) return data->foodData;
    // No value means no record, which differs from an empty list: the check treats the first as
    // not full and the second as finished.
    return std::nullopt;
}

std::optional<std::vector<Panterra::GameData::MachineData>> UpgradeRestaurantButton::DoLoadMachineData(
    const MenuController* menuController) const {
    if (const auto* data = DataOf(menuController, restaurant)) return data->machineData;
    return std::nullopt;
}

void UpgradeRestaurantButton::Start() { Engine::Run(CheckFullMaxLevelItem(), this); }

// Keeps the flag and the visible marks in step. A false result enables the upgrade mark's
// component again but leaves its object, and the ticket text, as active or inactive as they were.
void UpgradeRestaurantButton::MarkFull(bool full) {
    isFull = full;
    if (maxUpgrade) maxUpgrade->SetActive(full);
    if (upgradeButton) {
        upgradeButton->SetEnabled(!full);
        if (full) upgradeButton->gameObject().SetActive(false);
    }
    if (full && valueTicketRestaurant) valueTicketRestaurant->gameObject().SetActive(false);
}

Engine::Task<> UpgradeRestaurantButton::CheckFullMaxLevelItem() {
    // The flag reads true while the lists are under way; the marks don't change until MarkFull
    // runs.
    isFull = true;
    // Copied here, on the main thread: the workers only hand the copies back.
    const auto* menu = FindService<MenuController>();
    auto foods = Engine::RunOnWorker([data = DoLoadFoodData(menu)] { return data; });
    auto machines = Engine::RunOnWorker([data = DoLoadMachineData(menu)] { return data; });
    auto both = Engine::WhenAll(std::move(foods), std::move(machines));
    auto [foodList, machineList] = co_await both;
    if (!foodList || !machineList) {
        MarkFull(false);
        co_return;
    }
    // Read after the wait, so the comparison uses the progress and levels saved by then.
    const int highest = UserDatabaseController::UserAssetMaxMapLevel();
    MarkFull(AllFinished(*foodList, UserDatabaseController::UserAssetFoods(), highest) &&
             AllFinished(*machineList, UserDatabaseController::UserAssetMachines(), highest));
}

// The checks run from the most general to the most specific: coming soon, then a usable record,
// then the ticket gate, and last the board. A coming-soon restaurant therefore needs no game data.
void UpgradeRestaurantButton::TaskOnRelease() {
    auto* popups = FindService<PopupController>();
    if (!popups) {
        Engine::LogError("UpgradeRestaurantButton: no popup controller for the upgrade board");
        return;
    }
    Engine::Ref<PopupController> popupRef(popups);
    auto release = [popupRef] {
        if (popupRef) popupRef->ReleaseStack();
    };
    if (isComingSoon) {
        popups->ShowComingSoonNotification("noti_comingsoon_title", {}, "noti_comingsoon_mess", {}, release);
        return;
    }
    const auto* data = DataOf(FindService<MenuController>(), restaurant);
    // A record with no rewards also ends the tap here, even when the gate is open.
    if (!data || data->rewardRestaurant.empty()) return;
    if (!IsShowUpgrade && isNeedTicketUnlock) {
        auto* realMenu = FindService<RealMenuController>();
        Engine::Ref<RealMenuController> menuRef(realMenu);
        // The lives are the value of the third reward entry; a shorter list shows 0.
        const int lives = data->rewardRestaurant.size() > 2 ? data->rewardRestaurant[2].value : 0;
        Engine::Ref<UpgradeRestaurantButton> self(this);
        popups->ShowNewTruckDishes(
            realMenu, imageNewTruck, "new_truck_dish_have",
            "new_truck_unlock_1_" + std::string(Engine::EnumName(restaurant)), lives,
            {UserDatabaseController::UserAssetCurrentTicketByCountry(), TargetTicket},
            [popupRef, self, menuRef] {
                // The popup is released before Directional runs, so the jump to a level doesn't
                // start beneath it. Each reference is tested, since the button or the controller
                // may be gone by the time of the tap.
                if (popupRef) popupRef->ReleaseStack();
                if (self && self->Directional) self->Directional(menuRef.Get());
            },
            release);
        return;
    }
    Engine::Run(OpenBoard(), this);
}

Engine::Task<> UpgradeRestaurantButton::OpenBoard() {
    auto* popups = FindService<PopupController>();
    // A second tap while the board is showing must neither restart the music nor open another
    // board.
    if (!popups || popups->IsUpgradeShowing()) co_return;
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) {
        sound->StopBgm(false);
        sound->PlayBackgroundMusic("BgmUpgrade", true, 1, 0, 3, 3, nullptr, nullptr);
    }
    const auto* menu = FindService<MenuController>();
    auto foods = Engine::RunOnWorker([data = DoLoadFoodData(menu)] { return data; });
    auto machines = Engine::RunOnWorker([data = DoLoadMachineData(menu)] { return data; });
    auto both = Engine::WhenAll(std::move(foods), std::move(machines));
    auto [foodList, machineList] = co_await both;
    // Fetched again because the wait can span frames and the earlier pointer may no longer be
    // valid.
    popups = FindService<PopupController>();
    if (!popups || !foodList || !machineList) co_return;
    Engine::Ref<RealMenuController> menuRef(FindService<RealMenuController>());
    Engine::Ref<PopupController> popupRef(popups);
    // Refreshes the start-level popup's item data when that popup is active, as upgrades bought on
    // the board may have changed what it shows.
    auto close = [menuRef] {
        if (menuRef.IsLive() && menuRef->StartLevel.IsLive() && menuRef->StartLevel->gameObject().activeSelf())
            menuRef->StartLevel->GetItemData();
    };
    auto exit = [popupRef] {
        if (popupRef.IsLive()) popupRef->ReleaseStack();
    };
    auto show = popups->ShowUpgrade(restaurant, std::move(*foodList), std::move(*machineList), close, exit);
    co_await show;
}

ENGINE_COMPONENT(UpgradeRestaurantButton)
