#pragma once
// The upgrade advice that the lose popup and the start-level popup share, for one restaurant's game data
// D: the next upgrade of each of its foods and machines reached on the map, which of them to advise, and
// whether all of them are at their top upgrade. A null D (a restaurant without game data) gives no
// candidates and counts as not full. Main thread, but for the list copies, which only read.
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/FoodData.h"
#include "data/gamedata/ItemRecommendPriority.h"
#include "data/gamedata/MachineData.h"

namespace Panterra::GameData {
struct RestaurantData;
}

struct UpgradeAdvice {
    using RestaurantData = Panterra::GameData::RestaurantData;

    // The current country's game data of the restaurant whose type is that ERestaurant name; null for none.
    static const RestaurantData* Restaurant(const std::string& restaurantType);
    // For each food (machine) of D in table order reached on the map (levelUnlock at most the lower of the
    // playable limit and the revealed end): a missing upgrade entry is made at level 1 (saved with the next
    // save); below its top level it gives a candidate (the next row's price, the current row's priority and
    // recommended level). Entries at a level the rows cannot place are skipped.
    static std::vector<ItemRecommendPriority> FoodCandidates(const RestaurantData* d);
    static std::vector<ItemRecommendPriority> MachineCandidates(const RestaurantData* d);
    // The first to advise: price 0 dropped, ranked by recommendLevel, then recommendPriority, then the order
    // given (foods before machines); null when none.
    static const ItemRecommendPriority* First(const std::vector<ItemRecommendPriority>& items);
    // Whether the "upgrade recommended" tooltip shows for the restaurant of that ERestaurant name: there is a
    // first candidate, the country's coins reach its price, a record of the restaurant has level records, and in
    // NewYork the playable limit is 5 or more.
    static bool TooltipShows(const std::vector<ItemRecommendPriority>& items, const std::string& restaurantName);
    // Copies of D's lists (none without D).
    static std::optional<std::vector<Panterra::GameData::FoodData>> FoodList(const RestaurantData* d);
    static std::optional<std::vector<Panterra::GameData::MachineData>> MachineList(const RestaurantData* d);
    // Every food, then machine, has an upgrade entry, is unlocked within the playable limit and stands at
    // its top level; false when either list is missing.
    static bool IsFull(const std::optional<std::vector<Panterra::GameData::FoodData>>& foods,
                       const std::optional<std::vector<Panterra::GameData::MachineData>>& machines);
    // The upgrade button shows above playable limit 4 when not full; at 4 or below only outside NewYork.
    static bool UpgradeButtonShows(bool isFull);
};
