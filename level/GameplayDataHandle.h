#pragma once
// The data of the one level being played. It outlives the scene change into the level and every replay,
// and is found in the long-lived table of the registry. The kitchen asks it which ingredient may follow.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/EMission.h"
#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/FoodProductDataOld.h"
#include "data/gamedata/Int2Serialize.h"
#include "data/gamedata/LevelData.h"
#include "data/gamedata/MachineData.h"
#include "data/gamedata/ProductData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "engine/core/GameObject.h"
#include "level/records/CustomerOrderData.h"
#include "level/records/LevelMission.h"

namespace Panterra::GameData {

class GameplayDataHandle : public Engine::Component {
public:
    Panterra::GameData::LevelData LevelData;
    ERestaurant restaurant = ERestaurant::DonutTruck;
    Panterra::GameData::LevelMission LevelMission;
    StringIntSerialize MissionTier1;
    StringIntSerialize MissionTier2;
    std::optional<StringIntSerialize> MissionTier3;  // none when the level has no sub-mission
    EMission EMissionTier1 = EMission::Time;
    EMission EMissionTier2 = EMission::Coin;
    int coinPerLike = 0;
    int coinPerDish = 0;

    std::vector<Panterra::GameData::FoodData> FoodData;
    std::vector<Panterra::GameData::MachineData> MachineData;
    std::vector<Panterra::GameData::ProductData> ProductData;
    std::vector<FoodProductDataOld> FoodProductDatasOld;
    std::vector<Int2Serialize> FoodOrder;
    std::vector<Int2Serialize> DishPerOrder;
    int CustomerMax = 0;
    float CustomerFillingTime = 0;
    int attempt = 0;
    Panterra::GameData::CustomerOrderData CustomerOrderData;
    std::vector<int> NumberFoodInOrderMissionDish;
    int TotalCustomerSpawned = 0;
    int TotalOrder = 0;

    // Kept across scene loads; replaces any earlier handle in the long-lived table.
    void Awake() override;
    void OnDestroy() override;

    // The index of the attempt record for a count of losses: 0, 1, or 2 for two or more.
    static int AttemptIndex(int count);

    // Fits the restaurant's data to the player's map progress (the highest map level and the unlocked one,
    // read on the main thread) and picks the attempt record by the lose streak. Runs on the loader's worker:
    // it fills this handle's lists and touches no player data, whose records are read lazily and so are
    // main-thread only. The foods and machines to grant come back as the returned step, which the
    // loader runs on the main thread once the task has finished and before the level is let go, so the
    // save cycle never reads lists a worker is changing. Nothing is saved here.
    [[nodiscard]] std::function<void()> Initialize(std::vector<Panterra::GameData::FoodData> foodData,
                                                   std::vector<Panterra::GameData::MachineData> machineData,
                                                   std::vector<Panterra::GameData::ProductData> productData,
                                                   int loseStreak,
                                                   Panterra::GameData::CustomerOrderData customerOrderData,
                                                   int maxMapLevel, int mapLevelUnlock);
    // Switches to attempt record `attemp` in full (weighted products through the same filter, dishes per
    // order, customer maximum and filling time); `attempt` stays.
    void SelectDataAttemp(int attemp);
    // One more attempt: dishes per order, customer maximum and filling time of its record; the weighted
    // products stay.
    void ChangeAttempt();

    // A drawn order: the dish count (the Dish-level pre-count, else weighted), then weighted products.
    std::vector<Panterra::GameData::ProductData> SelectProductOrder();
    // The designed order of the customerID-th customer (from 1, cycling through the row) of tier star + 1.
    // A missing row or a row with no usable order falls back to a drawn order (logged once).
    std::vector<Panterra::GameData::ProductData> SelectProductOrderByDesigned(int customerID, int level, int star);
    // The designed-order table has a row for this level and tier ("12-1").
    bool IsLevelDesigned(int level, int tier) const;
    // The products of these ids (unknown ids skipped, repeats kept), each with its elements set to its
    // static then dynamic chain, sorted stably by type, descending: case-insensitive first, then ordinal.
    std::vector<Panterra::GameData::ProductData> SortWaterFirst(const std::vector<int>& idProduct);
    // The dish count of each order of a Dish level.
    void GenerateNumberFoodInOrder();

    // The ingredients that may follow `current` at step `index` of a dish holding `currentList`. A product
    // takes part while its static chain has `current` at `index` or, past its static chain, while its
    // dynamic chain holds `current`; it gives its next static step, or its dynamic chain less the first
    // `current` and (unless ignorDoubleTopping) less what the dish already holds. Repeats are kept.
    std::vector<std::string> FetchNextFoodProduct(const std::vector<std::string>& currentList,
                                                  const std::string& current, int index, bool ignorDoubleTopping) const;

    // The mission key of tier 3 as an EMission, when there is one and it names a mission.
    std::optional<EMission> MissionTier3Kind() const;

    // Destroys the handle's object (the way back to the map).
    void Disposable();

private:
    const Attempt* AttemptRecord(int index) const;
    std::vector<Int2Serialize> WeightedProducts(const Attempt& record) const;
    int DishCount();
    bool warnedDishCycle_ = false;
    bool warnedDesigned_ = false;
    bool warnedAttempt_ = false;
};

}  // namespace Panterra::GameData
