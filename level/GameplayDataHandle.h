#pragma once
// The data of the one level being played. It outlives the scene change into the level and every replay,
// and is found in the long-lived table of the registry. The kitchen asks it which ingredient may follow.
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

    // The ingredients that may follow `current` at step `index` of a dish holding `currentList`. A product
    // takes part while its static chain has `current` at `index` or, past its static chain, while its
    // dynamic chain holds `current`; it gives its next static step, or its dynamic chain less the first
    // `current` and (unless ignorDoubleTopping) less what the dish already holds. Repeats are kept.
    std::vector<std::string> FetchNextFoodProduct(const std::vector<std::string>& currentList,
                                                  const std::string& current, int index,
                                                  bool ignorDoubleTopping) const;

    // The mission key of tier 3 as an EMission, when there is one and it names a mission.
    std::optional<EMission> MissionTier3Kind() const;

    // Destroys the handle's object (the way back to the map).
    void Disposable();
};

}  // namespace Panterra::GameData
