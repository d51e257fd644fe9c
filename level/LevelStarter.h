#pragma once
// Starts a level: picks the mission of the tier to play, splits it into the three mission tiers, creates
// the level's data handle and loads "gameplay" with the restaurant's scene through the loader, while the
// handle fits the restaurant's data to the player's progress on the loader's worker. The road map's level
// buttons, the bonus level and the intro call it; so do the level test kit and the `--level` start.
// Main thread only, except DoWork, which runs on the loader's worker.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/LevelData.h"
#include "data/gamedata/MachineData.h"
#include "data/gamedata/ProductData.h"
#include "data/gamedata/StringIntSerialize.h"
#include "level/records/CustomerOrderData.h"
#include "level/records/LevelMission.h"

struct RestaurantLevel;
namespace Panterra::GameData {
class GameplayDataHandle;
}

class LevelStarter {
public:
    LevelStarter() = delete;

    static constexpr const char* GameplayScene = "gameplay";
    // The key of its popup reset among the loader's scene-loaded handlers.
    static constexpr const char* ResetPopupKey = "LevelStarter.ResetPopup";
    static constexpr const char* HandleObjectName = "GameplayDataHandle";

    // The three mission tiers: the level's limit (Time, Customer), its target (Coin, Like, Dish) and its
    // sub-mission (Leave, Burn, Trash); a tier the mission does not name stays none.
    struct MissionTiers {
        std::optional<Panterra::GameData::StringIntSerialize> missionTier1;
        std::optional<Panterra::GameData::StringIntSerialize> missionTier2;
        std::optional<Panterra::GameData::StringIntSerialize> missionTier3;
    };

    // What the worker needs, copied on the main thread before the load starts.
    struct WorkInput {
        std::vector<Panterra::GameData::FoodData> foods;
        std::vector<Panterra::GameData::MachineData> machines;
        std::vector<Panterra::GameData::ProductData> products;
        int loseStreak = 0;
        Panterra::GameData::CustomerOrderData customerOrderData;
        // The player's map progress, read here on the main thread: the player's records are not for workers.
        int maxMapLevel = 0;
        int mapLevelUnlock = 0;
    };

    // The level record of the current country's restaurant, or nullptr.
    static const RestaurantLevel* FindLevelRecord(Panterra::GameData::ERestaurant restaurant, int level);

    // The mission to play: no record: tier 0; a shift level: the tier holding the ticket; up to 2 stars: the
    // tier of the star count; 3 stars or more: tier 0. A shift level without a ticket tier plays tier 0
    // (logged). nullptr when the level has no such tier.
    static const Panterra::GameData::LevelMission* ChooseMission(const Panterra::GameData::LevelData& levelData,
                                                                 const RestaurantLevel* record);
    // Splits the mission's entries by their EMission key; a later entry of a tier replaces an earlier one;
    // Bonus and unknown keys are skipped.
    static MissionTiers SplitTiers(const Panterra::GameData::LevelMission& mission);

    // A level button's start: refused and logged with no life and no infinite time, when the level has no
    // mission to play, or when the country's data lack the restaurant; otherwise as DoStartLevel with the
    // chosen mission and its tiers. Returns the new handle, or nullptr when refused.
    static Panterra::GameData::GameplayDataHandle* StartLevel(Panterra::GameData::ERestaurant restaurant,
                                                              const Panterra::GameData::LevelData& levelData);

    // The assets a level cannot play without: the restaurant's kitchen description (when it ships one; a
    // bundle's kitchen is checked by its loader) and the customer prefab. Read, and the kitchen built into a
    // scene document, before anything changes. Empty when all is well, else what is wrong, naming the file.
    static std::string CheckLevelAssets(const std::string& restaurant);
    // The customer prefab of the "gameplay" scene.
    static constexpr const char* CustomerPrefab = "prefabs/Customer";

    // Makes the restaurant current, replaces any earlier handle with a new "GameplayDataHandle", keeps the
    // booster service and the bridge data across the load (making each from its prefab when none is
    // registered), loads "gameplay" with the restaurant's scene through the loader with DoWork as its task,
    // locks the scene and empties the level-scoped service table, all before the load activates in a later
    // frame. nullptr (logged) when no loader or no country data are registered.
    static Panterra::GameData::GameplayDataHandle* DoStartLevel(Panterra::GameData::ERestaurant restaurant,
                                                                const Panterra::GameData::LevelData& levelData,
                                                                const Panterra::GameData::LevelMission& levelMission,
                                                                const MissionTiers& tiers);

    // The worker's inputs for the restaurant: copies of its foods, machines and products, the level record's
    // lose streak (0 without a record) and the country's designed orders.
    static WorkInput TakeWorkInput(Panterra::GameData::ERestaurant restaurant, int level);
    // On the loader's worker: fills the handle; the returned step grants the newly reached foods and
    // machines on the main thread.
    static std::function<void()> DoWork(Panterra::GameData::GameplayDataHandle* dataHandle, WorkInput input);
};
