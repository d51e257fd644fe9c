/*
 * Runs one upgrade item from its display to its payment. A release opens the lock notice, the
 * full-level info or the confirmation; confirming pays with coins, or with coins and diamonds when
 * the coins fall short. Both payments end in UpgradeItem, which raises the level, stores it, reads
 * the item again and saves. The level is shared by all of this: it indexes the next price
 * directly, and the current picture after subtracting one. Popup callbacks hold checked
 * references, since the item or the popup controller may be gone when the player answers.
 */
#include "app/UpgradeItemBase.h"

#include <algorithm>

#include "app/PopupUpgrade.h"
#include "app/RestaurantUpgradeController.h"
#include "data/BridgeDataHandle.h"
#include "data/gamedata/IdentifiSpriteData.h"
#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Routines.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupBase.h"
#include "foundation/popup/PopupController.h"
#include "foundation/sound/SoundManager.h"
#include "map/RealMenuController.h"

using Panterra::GameData::FirebaseEvents;
using Panterra::UserData::UserDatabaseController;

namespace {
constexpr const char* kSpendWhere = "upgrade_item";

std::string CoinSprite() {
    auto* bridge = FindService<BridgeDataHandle>();
    return bridge ? bridge->CountryCoinSprite() : std::string();
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

// The reference is a by-value parameter, so it lives in the coroutine's frame through both waits
// and can be tested afterwards.
Engine::Task<> UpgradeItemBase::AskAgainLater(Engine::Ref<UpgradeItemBase> self) {
    co_await Engine::WaitForSeconds(PopupBase::HideDuration);
    co_await Engine::NextFrame();
    if (self) self->UpgradeByCoin();
}

// One diamond covers ten missing coins, rounded up: 95 coins against a price of 120 leave 25
// missing, and (25 + 9) / 10 gives 3. Enough coins give 0.
std::int64_t UpgradeItemBase::DiamondPrice(std::int64_t coins, std::int64_t price) {
    const std::int64_t missing = price - coins;
    return missing <= 0 ? 0 : (missing + 9) / 10;
}

// A registered menu decides alone: if its board is empty the result is null, and the popup
// controller's fallback is not tried. Callers have to test the result.
PopupUpgrade* UpgradeItemBase::Board() {
    if (auto* menu = FindService<RealMenuController>()) return menu->Upgrade.Get();
    auto* popups = FindService<PopupController>();
    return popups ? popups->menuFallback.Upgrade.Get() : nullptr;
}

// Level 1 reads index 0. Outside the list the nearest end is used: with two values, level 0 gives
// the first and level 3 the second. An empty list gives a default value without a warning.
template <class T>
T UpgradeItemBase::AtLevel(const std::vector<T>& values, const char* what) const {
    if (values.empty()) return T{};
    const int index = currentLevel - 1;
    if (index >= 0 && index < static_cast<int>(values.size())) return values[static_cast<std::size_t>(index)];
    // The flag is shared by pictures, priorities and levels, so after one warning the item stays
    // quiet about the others.
    if (!loggedOutside_) {
        loggedOutside_ = true;
        Engine::LogWarning("upgrade item " + type + ": level " + std::to_string(currentLevel) + " lies outside its " +
                           std::to_string(values.size()) + " " + what + "; the nearest is shown");
    }
    return values[index < 0 ? 0 : values.size() - 1];
}

// The result points into the caller's list, so it holds only while that list is unchanged. The
// first match wins; null means no entry.
const Panterra::GameData::StringIntSerialize* UpgradeItemBase::SavedEntry(
    const std::vector<Panterra::GameData::StringIntSerialize>& list, const std::string& type) {
    for (const auto& e : list)
        if (e.key == type) return &e;
    return nullptr;
}

std::vector<std::string> UpgradeItemBase::Pictures(const IdentifiSpriteData* set, int id) {
    if (set)
        for (const auto& e : set->data)
            if (e.id == id) return e.data;
    return {};
}

// The index is the level itself, not the level less one, because this is the price of the next
// step. With prices {0, 100, 250}, level 1 pays 100 and level 3 gives 0, which means nothing is
// left to buy.
int UpgradeItemBase::CurrentPrice() const {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(priceUpgrade.size())) return 0;
    return priceUpgrade[static_cast<std::size_t>(currentLevel)];
}

int UpgradeItemBase::GetRecommendPriority() const { return AtLevel(recommendPriority, "recommend priorities"); }
int UpgradeItemBase::GetRecommendLevel() const { return AtLevel(levelRecommend, "recommend levels"); }

// Both references are stored before GetData, because showing a picture reads the popup controller.
void UpgradeItemBase::initialize(RealMenuController* realMenuController, PopupController* popups) {
    menuController = realMenuController;
    popupController = popups;
    GetData();
}

// The flag is set first because SetPriceTag chooses its picture by it. The empty price list hides
// the price of a locked item; unlocking leaves the tag as it is until prices are shown again.
void UpgradeItemBase::CheckItemUnlocked(bool unlocked) {
    isUnlocked = unlocked;
    SetActive(boxLock, !unlocked);
    if (icon) icon->gameObject().SetActive(unlocked);
    if (!unlocked) SetPriceTag({});
}

void UpgradeItemBase::SetValue(const std::string& itemType, bool food, int level, std::vector<std::string> images,
                               std::vector<int> prices, std::vector<int> priorities, std::vector<int> levels) {
    type = itemType;
    isFood = food;
    currentLevel = level;
    imageLevelArray = std::move(images);
    priceUpgrade = std::move(prices);
    recommendPriority = std::move(priorities);
    levelRecommend = std::move(levels);
    // With three prices, level 2 can still buy the last step and level 3 is full.
    isMaxLevel = currentLevel >= static_cast<int>(priceUpgrade.size());
}

void UpgradeItemBase::ShowInfo(const std::vector<std::string>& images, const std::vector<int>& prices) {
    SetImage(images);
    SetPriceTag(prices);
}

void UpgradeItemBase::SetImage(const std::vector<std::string>& images) {
    if (!icon) return;
    icon->sprite = AtLevel(images, "pictures");
    auto* popups = popupController.Get();
    // Comes after the sprite is set, since the size is taken from the picture. Icons of other
    // restaurants keep the size they have.
    if (popups && popups->pickUpgradeRestaurant == Panterra::GameData::ERestaurant::SteakGrillTruck)
        icon->SetNativeSize();
}

// The tag picture follows the state: 0 when locked, 1 with a price to show, 2 when unlocked with
// no price left. A missing board or a short picture list gives an empty name.
void UpgradeItemBase::SetPriceTag(const std::vector<int>& prices) {
    PopupUpgrade* board = Board();
    auto tagPicture = [board](std::size_t index) {
        return board && index < board->tagPriceUpgrade.size() ? board->tagPriceUpgrade[index] : std::string();
    };
    if (isUnlocked && currentLevel >= 0 && currentLevel < static_cast<int>(prices.size())) {
        SetActive(priceObject, true);
        if (txtPrice) txtPrice->SetText(std::to_string(prices[static_cast<std::size_t>(currentLevel)]));
        if (coinIcon) coinIcon->sprite = CoinSprite();
        if (tag) tag->sprite = tagPicture(1);
        return;
    }
    SetActive(priceObject, false);
    if (tag) tag->sprite = tagPicture(isUnlocked ? 2 : 0);
}

void UpgradeItemBase::SetRecommendTagActive(bool isActive) { SetActive(recommendTag, isActive); }

void UpgradeItemBase::TaskOnRelease() {
    auto* popups = popupController.Get();
    if (!popups) return;
    if (!isUnlocked) {
        Engine::Ref<PopupController> ref(popups);
        popups->ShowUpgradeLock("upgrade_lock_message", {itemLevelUnlock}, [ref] {
            if (ref) ref->ReleaseStack();
        });
        return;
    }
    OpenConfirmation();
}

void UpgradeItemBase::OpenConfirmation() {
    auto* popups = popupController.Get();
    if (!popups) return;
    const std::string cost = CoinSprite();
    // Has to come before the confirmation: at full level CurrentPrice() is 0, and the popup would
    // offer a free step.
    if (isMaxLevel) {
        popups->ShowMaxInfoUpgrade(type, currentLevel, Title(), cost, Profits(), Amounts(), TimeCooks());
        return;
    }
    Engine::Ref<UpgradeItemBase> self(this);
    popups->ShowConfirmUpgrade(
        type, currentLevel, Title(), CurrentPrice(), cost, Profits(), Amounts(), TimeCooks(),
        [self] {
            if (self) self->UpgradeByCoin();
        },
        [self] {
            if (self) self->CloseConfirmUpgrade();
        });
}

void UpgradeItemBase::CloseConfirmUpgrade() {
    if (auto* popups = popupController.Get()) popups->ReleaseStack();
}

// The balance is read now, not when the confirmation opened, as it may have changed meanwhile.
// Enough coins complete the purchase even without a popup controller; a shortfall without one ends
// here, with nothing taken.
void UpgradeItemBase::UpgradeByCoin() {
    auto* popups = popupController.Get();
    if (popups) popups->ReleaseStack();
    const std::int64_t coins = UserDatabaseController::UserAssetSecondaryCurrency();
    const int price = CurrentPrice();
    if (coins >= price) {
        // Opened before the debit and closed after UpgradeItem, so the payment and the new level
        // lie in one scope; UpgradeItem's own scope nests inside it.
        UserDataController::SaveScope oneSave(FindService<UserDataController>());
        if (auto* sound = FindService<VeloraModule::Sound::SoundManager>())
            sound->PlaySoundEffect("UpgradeEquipment", 1);
        UserDatabaseController::UpdateUserAssetSecondaryCurrency(-price);
        FirebaseEvents::SpendCoin(price, kSpendWhere);
        UpgradeItem(type, isFood);
        return;
    }
    if (!popups) return;
    // The callback carries this figure along, and UpgradeByGem treats it as the most the player
    // agreed to.
    const std::int64_t gems = DiamondPrice(coins, price);
    Engine::Ref<UpgradeItemBase> self(this);
    Engine::Ref<PopupController> ref(popups);
    popups->ShowNotEnoughCoin(
        "Not Enough Coins", static_cast<int>(coins), price, CoinSprite(), static_cast<int>(gems),
        [self, ref, gems] {
            if (ref) ref->ReleaseStack();
            if (self) self->UpgradeByGem(gems);
        },
        [self, ref] {
            if (ref) ref->ReleaseStack();
            if (self) self->OpenConfirmation();
        });
}

// Prices the purchase again from the current balance. With a price of 120 and 3 diamonds agreed at
// 95 coins, 105 coins now cost 2 diamonds and the purchase goes on, while 80 coins would cost 4
// and the player is asked again.
void UpgradeItemBase::UpgradeByGem(std::int64_t gem) {
    auto* popups = popupController.Get();
    const std::int64_t coins = UserDatabaseController::UserAssetSecondaryCurrency();
    const int price = CurrentPrice();
    // Takes no more than the price, and nothing from a negative balance. The clamp needs a price
    // of at least 0.
    const std::int64_t takeCoins = std::clamp<std::int64_t>(coins, 0, price);
    const std::int64_t diamonds = DiamondPrice(takeCoins, price);
    Engine::Ref<UpgradeItemBase> self(this);
    if (diamonds > gem) {
        // The balance fell since the popup priced it: ask again with the figures of now.
        Engine::LogWarning("upgrade item " + type + ": the diamond price rose from " + std::to_string(gem) + " to " +
                           std::to_string(diamonds) + "; asked again");
        // Once the not-enough popup this came from has hidden, so that it can show again.
        Engine::Run(AskAgainLater(self), this);
        return;
    }
    // Nothing has been taken yet, so closing the shop can simply lead back to the confirmation.
    if (UserDatabaseController::UserAssetPrimaryCurrency() < diamonds) {
        if (!popups) return;
        Engine::Ref<PopupController> ref(popups);
        popups->ShowDiamondIBShop(
            [self, ref] {
                if (ref) ref->ReleaseStack();
                if (self) self->OpenConfirmation();
            },
            {});
        return;
    }
    UserDataController::SaveScope oneSave(FindService<UserDataController>());
    if (auto* sound = FindService<VeloraModule::Sound::SoundManager>()) sound->PlaySoundEffect("UpgradeEquipment", 1);
    UserDatabaseController::UpdateUserAssetSecondaryCurrency(-takeCoins);
    // Zero when the coins have since grown to cover the whole price; then neither a diamond debit
    // nor a diamond event is made.
    if (diamonds > 0) UserDatabaseController::UpdateUserAssetPrimaryCurrency(-diamonds);
    UpgradeItem(type, isFood);
    FirebaseEvents::SpendCoin(static_cast<int>(takeCoins), kSpendWhere);
    if (diamonds > 0) FirebaseEvents::SpendDiamond(static_cast<int>(diamonds), kSpendWhere);
}

// Callers pass the member `type` by reference, and SetValue rewrites that member, so itemType is
// used only before GetData.
void UpgradeItemBase::UpgradeItem(const std::string& itemType, bool food) {
    UserDataController::SaveScope oneSave(FindService<UserDataController>());
    // The new level is stored before GetData, which takes the level from the player's saved
    // assets; read earlier, the item would show the old step.
    currentLevel += 1;
    if (food) UserDatabaseController::SetUserAssetFood(itemType, currentLevel);
    else UserDatabaseController::SetUserAssetMachine(itemType, currentLevel);
    SetRecommendTagActive(false);
    GetData();
    if (auto* menu = menuController.Get()) menu->upgradedItem = true;
    if (auto* save = FindService<UserDataController>()) save->SaveCurrentPlayer(true, true);
    // Last, so that the recommendation is worked out from the new level; this item's own tag was
    // switched off above.
    if (auto* board = FindService<RestaurantUpgradeController>()) board->RefreshRecommendTag();
}

// An empty name stands for a missing board or an index past its icons.
std::string UpgradeItemBase::BoardIcon(std::size_t index) {
    PopupUpgrade* board = Board();
    return board && index < board->iconPropertyUpgrade.size() ? board->iconPropertyUpgrade[index] : std::string();
}

void UpgradeItemBase::ReportMissingRecord(const std::string& name, bool isFood) {
    Engine::LogWarning(std::string("upgrade item: the board's ") + (isFood ? "foods" : "machines") + " hold no " +
                       name);
}

ENGINE_COMPONENT(UpgradeItemBase)
