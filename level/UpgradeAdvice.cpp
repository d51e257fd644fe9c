/*
 * Works out what to upgrade next in a restaurant by comparing the game data tables with the
 * player's stored levels. The candidate lists are built first; First ranks them, and TooltipShows
 * combines its pick with coins and progress. IsFull checks stored levels against the number of
 * upgrade rows, and UpgradeButtonShows takes that answer as its argument. Building candidates may
 * write level 1 entries to the user data, so those two calls are more than queries.
 */
#include "level/UpgradeAdvice.h"

#include <algorithm>

#include "data/MenuController.h"
#include "data/gamedata/RestaurantData.h"
#include "data/userdata/Country.h"
#include "data/userdata/UserDatabaseController.h"
#include "foundation/core/ServiceLocator.h"

using Panterra::UserData::UserDatabaseController;
namespace GD = Panterra::GameData;

namespace {

bool InNewYork() { return UserDatabaseController::UserAssetCurrentCountry() == "NewYork"; }

// A missing entry reads as 0, one below the lowest level in use. With duplicate keys the first
// entry counts.
int StoredLevel(const std::vector<GD::StringIntSerialize>& entries, const std::string& type) {
    for (const auto& e : entries)
        if (e.key == type) return e.value;
    return 0;
}

// The candidate of one item, made at level 1 when the player has no entry for it yet.
template <class Item, class Has, class Set, class Entries, class RecommendLevel>
void AddCandidate(std::vector<ItemRecommendPriority>& out, const Item& item, Has has, Set set, Entries entries,
                  RecommendLevel recommendLevel) {
    // The entry must exist before the level is read: without it L would be 0 and the item would be
    // dropped. For the same reason entries is a callable, run only after the possible insert.
    if (!has(item.type)) set(item.type, 1);
    const int L = StoredLevel(entries(), item.type);
    const auto steps = static_cast<int>(item.upgrade.size());
    // Levels count from 1 and rows from 0, so row L - 1 is the current level and row L the next.
    // With 3 rows, level 2 reads rows 1 and 2, while level 3 is the top and gives nothing. The
    // guard also keeps both indexes in range.
    if (L < 1 || L >= steps) return;
    const auto& next = item.upgrade[static_cast<std::size_t>(L)];
    const auto& current = item.upgrade[static_cast<std::size_t>(L - 1)];
    out.push_back({item.name, L, next.price, current.recommendPriority, recommendLevel(current)});
}

// An item without an entry, or unlocked beyond the limit, is not full, and one such item keeps
// IsFull false.
template <class Item>
bool ItemFull(const Item& item, const std::vector<GD::StringIntSerialize>& entries, int limit) {
    for (const auto& e : entries)
        if (e.key == item.type) return item.levelUnlock <= limit && e.value >= static_cast<int>(item.upgrade.size());
    return false;
}

}  // namespace

const UpgradeAdvice::RestaurantData* UpgradeAdvice::Restaurant(const std::string& restaurantType) {
    // A missing menu controller gives null too, so callers handle it like a restaurant without
    // data.
    const auto* menu = FindService<Panterra::Controller::MenuController>();
    return menu ? menu->FindRestaurant(restaurantType) : nullptr;
}

std::vector<ItemRecommendPriority> UpgradeAdvice::FoodCandidates(const RestaurantData* d) {
    std::vector<ItemRecommendPriority> out;
    if (!d) return out;
    const int reached = UserDatabaseController::GetMaxMapLevel();
    for (const auto& food : d->foodData) {
        if (food.levelUnlock > reached) continue;
        AddCandidate(
            out, food, [](const std::string& t) { return UserDatabaseController::UserAssetHasFood(t); },
            [](const std::string& t, int l) { UserDatabaseController::SetUserAssetFood(t, l); },
            []() -> const auto& { return UserDatabaseController::UserAssetFoods(); },
            [](const auto& row) { return row.recommendLevel; });
    }
    return out;
}

std::vector<ItemRecommendPriority> UpgradeAdvice::MachineCandidates(const RestaurantData* d) {
    std::vector<ItemRecommendPriority> out;
    if (!d) return out;
    const int reached = UserDatabaseController::GetMaxMapLevel();
    for (const auto& machine : d->machineData) {
        if (machine.levelUnlock > reached) continue;
        // Machine rows call the field levelRecommend where food rows say recommendLevel, which is
        // why AddCandidate takes an accessor.
        AddCandidate(
            out, machine, [](const std::string& t) { return UserDatabaseController::UserAssetHasMachine(t); },
            [](const std::string& t, int l) { UserDatabaseController::SetUserAssetMachine(t, l); },
            []() -> const auto& { return UserDatabaseController::UserAssetMachines(); },
            [](const auto& row) { return row.levelRecommend; });
    }
    return out;
}

// The result points into items, so it holds only while that vector lives and is not changed.
const ItemRecommendPriority* UpgradeAdvice::First(const std::vector<ItemRecommendPriority>& items) {
    std::vector<const ItemRecommendPriority*> ranked;
    for (const auto& item : items)
        if (item.priceUpgrade != 0) ranked.push_back(&item);
    // Lower values win. As (recommendLevel, recommendPriority), the items (3, 1), (2, 9) and (2,
    // 4) rank (2, 4) first; the stable sort keeps full ties in input order.
    std::stable_sort(ranked.begin(), ranked.end(), [](auto* a, auto* b) {
        if (a->recommendLevel != b->recommendLevel) return a->recommendLevel < b->recommendLevel;
        return a->recommendPriority < b->recommendPriority;
    });
    return ranked.empty() ? nullptr : ranked.front();
}

bool UpgradeAdvice::TooltipShows(const std::vector<ItemRecommendPriority>& items, const std::string& restaurantName) {
    const ItemRecommendPriority* first = First(items);
    if (!first || UserDatabaseController::UserAssetSecondaryCurrency() < first->priceUpgrade) return false;
    const auto& saved = UserDatabaseController::UserCountryRestaurantData();
    // A saved record alone is not enough: one with an empty level list does not count as played.
    const bool played = std::any_of(saved.begin(), saved.end(), [&restaurantName](const ::Restaurant& r) {
        return r.name == restaurantName && !r.levels.empty();
    });
    if (!played) return false;
    return !InNewYork() || UserDatabaseController::UserAssetMaxMapLevel() >= 5;
}

std::optional<std::vector<GD::FoodData>> UpgradeAdvice::FoodList(const RestaurantData* d) {
    if (!d) return std::nullopt;
    return d->foodData;
}

std::optional<std::vector<GD::MachineData>> UpgradeAdvice::MachineList(const RestaurantData* d) {
    if (!d) return std::nullopt;
    return d->machineData;
}

bool UpgradeAdvice::IsFull(const std::optional<std::vector<GD::FoodData>>& foods,
                           const std::optional<std::vector<GD::MachineData>>& machines) {
    if (!foods || !machines) return false;
    // This limit is UserAssetMaxMapLevel, while the candidate lists use GetMaxMapLevel, so the two
    // may cover different items.
    const int limit = UserDatabaseController::UserAssetMaxMapLevel();
    // Starting from true means that two lists that are present but empty count as full.
    bool full = true;
    for (const auto& food : *foods) full = ItemFull(food, UserDatabaseController::UserAssetFoods(), limit) && full;
    for (const auto& machine : *machines)
        full = ItemFull(machine, UserDatabaseController::UserAssetMachines(), limit) && full;
    return full;
}

bool UpgradeAdvice::UpgradeButtonShows(bool isFull) {
    if (isFull) return false;
    // In NewYork 5 is the first limit that passes, the same threshold as in TooltipShows.
    return UserDatabaseController::UserAssetMaxMapLevel() > 4 || !InNewYork();
}
