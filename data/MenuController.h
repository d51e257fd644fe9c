#pragma once
// The holder of the current country's game data, found in the long-lived table. It loads the country's
// two text assets ("<Country>Data", compressed; "<Country>CustomerOrder", plain JSON), lays the remote
// overrides over them once the remote configuration has been fetched, and keeps the result until the next
// load. It also holds a few lists that the map and the social features fill.
//
// Main loop only. A load runs over several frames; readers wait for IsDataLoaded. Every load ends (with
// isLoaded true and IsInitLevelMap false), also when an asset is missing or a text cannot be read: the
// loading screen waits for it and a later load would otherwise be refused.
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/CupcakeData.h"
#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/RestaurantData.h"
#include "data/gamedata/StringData.h"
#include "data/userdata/UserAskLifeData.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "level/records/CustomerOrderData.h"
#include "map/records/RewardUnlockMapLevelData.h"
#include "retention/records/FacebookFriendResult.h"

struct RecommendUpgradeData;
namespace Panterra::GameData {
struct LevelCustomMissionData;
}

namespace Panterra::Controller {

class MenuController : public Engine::Component {
public:
    // Read when the editor left rewardUnlockLevel empty.
    static constexpr const char* kRewardUnlockLevelAsset = "data/RewardUnlockLevel";
    // Where the texts of a country the addressable catalogue does not list are looked for
    // ("gamedata/ParisData.txt").
    static constexpr const char* kCountryTextFolder = "gamedata/";

    std::vector<GameData::RewardUnlockMapLevelData> rewardUnlockMaps;
    // The current country's restaurants after overrides; empty (or partly filled) while a load runs.
    std::vector<GameData::RestaurantData> restaurantDatas;
    GameData::CustomerOrderData foodByOrderData;
    std::vector<int> tooltipLevel;
    std::vector<GameData::CupcakeData> cupcakeDatas;
    std::vector<GameData::FacebookFriendResult> listFriend;
    std::vector<GameData::FacebookFriendResult> listFriendGiveLife;
    std::vector<GameData::FacebookFriendResult> listFriendSentLife;
    bool isWorldMap = false;
    VeloraModule::DataStorage::StringData rewardUnlockLevel;  // JSON array of RewardUnlockMapLevelData
    std::string tooltipLevelRecommend;                        // carried, not read
    int startLevelFreeBoosterCount = 0;
    bool isLoaded = false;  // the current country's data is ready

    ENGINE_FIELDS(MenuController, rewardUnlockLevel, tooltipLevelRecommend)

    void Awake() override;
    void OnDestroy() override;

    // Starts loading the current country and returns at once. While a load runs this does nothing; a load
    // that ends for a country that is no longer the current one starts again for the current one.
    void InitializeDataLevel();
    bool IsDataLoaded() const { return isLoaded; }
    // True while a load runs.
    bool IsInitLevelMap() const { return isInitLevelMap_; }
    void IsInitLevelMap(bool value) { isInitLevelMap_ = value; }

    // Switches to the (already changed) current country: reloads it and goes back to the map scene.
    virtual void DoSelectionCountry();

    // The restaurants of a country as the game ships them (no remote values), read at once without a
    // world's frames; empty, with the reason logged, when its data are missing or unreadable.
    static std::vector<GameData::RestaurantData> ReadShippedRestaurants(const std::string& country);

    // Some loaded restaurant of that type starts at or below the current country's unlocked map level.
    bool IsRestaurantUnlock(GameData::ERestaurant restaurant) const;
    void InitCupCakeData(std::vector<GameData::CupcakeData> table);

    // Lays recommended priorities (and prices) over the restaurants' upgrade tables; none does nothing.
    static void UpdateRestaurantUpgradeValue(const RecommendUpgradeData* table,
                                             std::vector<GameData::RestaurantData>& restaurants);
    // Lays per-tier mission rows ("level-tier", tier from 1) over the restaurants' levels; none does nothing.
    static void UpdateLevelCustomMission(GameData::LevelCustomMissionData* table,
                                         std::vector<GameData::RestaurantData>& restaurants);
    // Debug: opens the whole country, with every food and machine at its top upgrade.
    void AutoUnlockAll();

    // The restaurant of that ERestaurant name, or nullptr.
    const GameData::RestaurantData* FindRestaurant(const std::string& type) const;
    const std::vector<UserData::UserAskLifeData>& ListUserAskLife() const { return listUserAskLife; }
    std::vector<UserData::UserAskLifeData>& ListUserAskLife() { return listUserAskLife; }

    // "5,12,30" -> 5, 12, 30; "" -> none. A piece that is no decimal number is logged and skipped.
    static std::vector<int> ParseTooltipLevel(const std::string& text);

protected:
    // The text asset of the key ("NewYorkData") through the addressable assets, once loaded (a later frame);
    // none when it does not ship (logged by the caller) or cannot be loaded (logged here).
    virtual Engine::Task<std::optional<std::string>> LoadTextAsset(std::string key);
    // The remote configuration's text of a key it lists; none when it does not list the key.
    virtual std::optional<std::string> RemoteValue(const std::string& key);
    // The scene switch through the Loader service; the scene activates in a later end-of-frame pass.
    // Without a Loader nothing loads, and that is logged.
    virtual void LoadScene(const std::string& sceneName);
    // Opens the road up to that level (the debug helper of the map).
    virtual void UnlockLevelMap(int level);

private:
    Engine::Task<> LoadCountry(std::string country);

    std::vector<UserData::UserAskLifeData> listUserAskLife;
    bool isInitLevelMap_ = false;
};

}  // namespace Panterra::Controller
