/*
 * Loads the current country's restaurants and designed orders, and answers lookups on them.
 * InitializeDataLevel clears the old restaurants and starts LoadCountry, a coroutine that reads
 * the shipped texts, lets remote configuration replace parts of them, and stores the result over
 * several frames. IsInitLevelMap is set while a load runs and turns further requests away;
 * isLoaded becomes true only when the loaded country is still the current one. The table appliers
 * change the restaurant list they are handed, not the controller's own state.
 */
#include "data/MenuController.h"

#include <charconv>
#include <exception>

#include <fmt/format.h>

#include "app/Loader.h"
#include "app/records/UpgradeRecommend.h"
#include "data/CompressData.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/CountryData.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/JsonHelper.h"
#include "data/gamedata/RecommendUpgradeData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/Assets.h"
#include "engine/base/Enum.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/core/ServiceLocator.h"
#include "level/records/LevelCustomMission.h"
#include "platform/backend/RemoteConfig.h"

namespace Panterra::Controller {
namespace {

using GameData::CountryData;
using GameData::CustomerOrderData;
using GameData::RestaurantData;

// Turns any parse failure into a log entry and an empty result, so callers can fall back to other
// data. The label names the source both to the parser and in the log.
template <class T>
std::optional<T> ReadRecord(const std::string& json, const std::string& what) {
    try {
        return Engine::FromJsonText<T>(json, {.asset = what});
    } catch (const std::exception& e) {
        Engine::LogError(fmt::format("{} cannot be read: {}", what, e.what()));
        return std::nullopt;
    }
}

// The whole text must be one number once outer spaces and tabs are gone: " 12 " gives 12, while
// "12a", an empty text and a value too large for int give none.
std::optional<int> ParseInt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// "12-3" -> {12, 3}; none for anything else.
std::optional<std::pair<int, int>> LevelAndTier(const std::string& text) {
    // Splits at the first dash, so "12-3-1" leaves "3-1" as the tier, which ParseInt refuses. An
    // empty side is refused too.
    auto dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    auto level = ParseInt(std::string_view(text).substr(0, dash));
    auto tier = ParseInt(std::string_view(text).substr(dash + 1));
    if (!level || !tier) return std::nullopt;
    return std::pair{*level, *tier};
}

}  // namespace

void MenuController::Awake() {
    ServiceLocator::Instance().Register<MenuController>(this);
    // A table already set on the component, by text or by asset key, wins over the default asset.
    // A missing or unreadable default is logged and leaves the map rewards empty.
    if (rewardUnlockLevel.data.empty() && rewardUnlockLevel.assetKey.empty()) {
        if (Engine::Assets::Exists(kRewardUnlockLevelAsset)) {
            try {
                rewardUnlockLevel = VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>(
                    kRewardUnlockLevelAsset);
            } catch (const std::exception& e) {
                Engine::LogError(fmt::format("MenuController: {}", e.what()));
            }
        } else {
            Engine::LogError(
                fmt::format("MenuController: no map reward table (asset \"{}\" is missing)", kRewardUnlockLevelAsset));
        }
    }
    // Cleared first, so that an empty table leaves no rewards from an earlier fill.
    rewardUnlockMaps.clear();
    if (!rewardUnlockLevel.data.empty())
        rewardUnlockMaps = VeloraModule::Utility::JsonHelper::FromJson<GameData::RewardUnlockMapLevelData>(
            VeloraModule::Utility::JsonHelper::FixJson(rewardUnlockLevel.data), "MenuController.rewardUnlockLevel");
}

void MenuController::OnDestroy() { ServiceLocator::Instance().Remove<MenuController>(this); }

// ---- loading ------------------------------------------------------------------------------------------

void MenuController::InitializeDataLevel() {
    // A request made during a load is dropped, not queued. Nothing is lost if the country changed
    // meanwhile, since LoadCountry compares countries at its end and starts again.
    if (IsInitLevelMap()) return;
    std::string country;
    try {
        // Read before anything is cleared, so a failure here keeps the restaurants already held.
        country = UserDatabaseController::UserAssetCurrentCountry();
    } catch (const std::exception& e) {
        Engine::LogError(fmt::format("MenuController: no current country to load: {}", e.what()));
        return;
    }
    restaurantDatas.clear();
    isLoaded = false;
    // Raised before the coroutine starts, so a second call that arrives while it waits stops at
    // the guard above.
    IsInitLevelMap(true);
    Engine::Run(LoadCountry(std::move(country)), this);
}

// Takes the country by value because the coroutine's frame must own it: it is still needed after
// many suspensions, when the caller's string is gone.
Engine::Task<> MenuController::LoadCountry(std::string country) {
    auto orderLoad = LoadTextAsset(country + "CustomerOrder");
    std::optional<std::string> orderText = co_await orderLoad;
    auto dataLoad = LoadTextAsset(country + "Data");
    std::optional<std::string> dataText = co_await dataLoad;
    co_await Engine::NextFrame();

    // The country's own record; a missing or unreadable one leaves the country without restaurants.
    CountryData countryData;
    if (!dataText) {
        Engine::LogError(fmt::format("MenuController: the game data \"{}Data\" is missing", country));
    } else if (auto json = CompressData::TryUnCompress(*dataText, country + "Data")) {
        if (auto read = ReadRecord<CountryData>(*json, country + "Data")) countryData = std::move(*read);
    }
    tooltipLevel = ParseTooltipLevel(countryData.tooltipLevel);

    // Once remote values have been fetched, each restaurant may be replaced on its own; otherwise
    // the shipped list is taken whole.
    if (DataHelper::FirebaseHandler::isDataFetch) {
        const std::size_t count = countryData.restaurantsData.size();
        // The list gets its full size at once and is then filled one entry per frame. Code that
        // runs in between can meet empty entries, so it should look at isLoaded first.
        restaurantDatas.assign(count, RestaurantData{});
        for (std::size_t i = 1; i <= count; ++i) {
            co_await Engine::NextFrame();
            // Keys count from 1 and the list from 0: "NewYork_Res1" fills entry 0.
            const std::string key = fmt::format("{}_Res{}", country, i);
            std::optional<RestaurantData> remote;
            if (auto value = RemoteValue(key); value && !value->empty())
                if (auto json = CompressData::TryUnCompress(*value, key))
                    remote = ReadRecord<RestaurantData>(*json, key);
            // A remote value that is absent, empty or unreadable falls back to the shipped
            // restaurant at the same position. Each shipped entry is moved from at most once.
            restaurantDatas[i - 1] = remote ? std::move(*remote) : std::move(countryData.restaurantsData[i - 1]);
        }
    } else {
        restaurantDatas = std::move(countryData.restaurantsData);
    }

    // An order table that is missing or unreadable leaves the one held before and skips the override.
    std::optional<CustomerOrderData> orders;
    if (!orderText) Engine::LogWarning(fmt::format("MenuController: no designed orders \"{}CustomerOrder\"", country));
    else orders = ReadRecord<CustomerOrderData>(*orderText, country + "CustomerOrder");
    if (orders) {
        const std::string key = country + "_CustomerOrder";
        if (DataHelper::FirebaseHandler::isDataFetch) {
            if (auto value = RemoteValue(key); value && !value->empty()) {
                // Italy's remote order table is compressed like the country data; for other
                // countries the value is taken as plain JSON.
                std::optional<std::string> json =
                    country == "Italy" ? CompressData::TryUnCompress(*value, key) : std::optional(*value);
                if (json)
                    if (auto remote = ReadRecord<CustomerOrderData>(*json, key)) orders = std::move(*remote);
            }
        }
        // These steps come after the override, so they apply to whichever table won, shipped or
        // remote, and the member only receives the converted result.
        if (country == "Japan" || country == "Italy") orders->UpdatePrefix();
        orders->ConvertToList();
        foodByOrderData = std::move(*orders);
    }

    // Must be lowered before the country check below: InitializeDataLevel returns at once while it
    // is set, and the second load would never start.
    IsInitLevelMap(false);
    std::string current;
    try {
        current = UserDatabaseController::UserAssetCurrentCountry();
    } catch (const std::exception&) {
        // When the current country cannot be read, the loaded one counts as current, so the load
        // completes instead of repeating.
        current = country;
    }
    if (current != country) {
        // The player moved on while this ran: what was loaded is not the current country's.
        Engine::Log(
            fmt::format("MenuController: loaded {} but the current country is {}; loading again", country, current));
        InitializeDataLevel();
        // Leaves without setting isLoaded, which stays false until the new load finishes.
        co_return;
    }
    isLoaded = true;
}

// Keeps the readable numbers in order and logs the rest: "3, 7,x" gives {3, 7} and one error. An
// empty text gives an empty list silently, but an empty piece, as after a trailing comma, is
// logged.
std::vector<int> MenuController::ParseTooltipLevel(const std::string& text) {
    std::vector<int> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        auto comma = text.find(',', start);
        std::string_view piece =
            std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (auto v = ParseInt(piece)) out.push_back(*v);
        else
            Engine::LogError(fmt::format("MenuController: tooltip level {} of {} is no number", Engine::Quote(piece),
                                         Engine::Quote(text)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

Engine::Task<std::optional<std::string>> MenuController::LoadTextAsset(std::string key) {
    // The catalogue names the country texts; a country it does not list is looked for in the texts' folder.
    auto ships = [](const std::string& reference) {
        // An asset counts as present under its located name or with ".txt" added.
        const std::string asset = Engine::Addressables::Locate(reference);
        return Engine::Assets::Exists(asset) || Engine::Assets::Exists(asset + ".txt");
    };
    // The reference may gain the folder prefix, while key stays as given for the log.
    std::string reference = key;
    if (!ships(reference)) reference = kCountryTextFolder + key;
    if (!ships(reference)) {
        // Absent is no load failure: the order table may be missing, and the caller says which is which.
        co_await Engine::NextFrame();
        co_return std::nullopt;
    }
    std::shared_ptr<const Engine::TextAsset> text;
    // A load that throws leaves the pointer null, so it ends in the same empty result as a load
    // that gives nothing.
    try {
        auto load = AddressableManager::LoadAsset<Engine::TextAsset>(reference);
        text = co_await load;
    } catch (const std::exception& e) {
        Engine::LogError(fmt::format("MenuController: the text \"{}\" cannot be loaded: {}", key, e.what()));
    }
    if (!text) co_return std::nullopt;
    co_return text->text;
}

// Reads a country's shipped restaurants at once, without suspending. It looks in the same two
// places as LoadTextAsset but ignores remote values and the loaded state, so it can serve a
// country other than the current one. Every failure gives an empty list.
std::vector<RestaurantData> MenuController::ReadShippedRestaurants(const std::string& country) {
    const std::string key = country + "Data";
    std::optional<std::string> text;
    for (const std::string& reference : {key, std::string(kCountryTextFolder) + key}) {
        const std::string asset = Engine::Addressables::Locate(reference);
        text = Engine::Assets::ReadText(asset);
        // The plain name is tried before the ".txt" one, and the catalogue's reference before the
        // folder, so the first text found wins.
        if (!text) text = Engine::Assets::ReadText(asset + ".txt");
        if (text) break;
    }
    if (!text) {
        Engine::LogError(fmt::format("MenuController: the game data \"{}\" is missing", key));
        return {};
    }
    auto json = CompressData::TryUnCompress(*text, key);
    if (!json) return {};
    auto read = ReadRecord<CountryData>(*json, key);
    return read ? std::move(read->restaurantsData) : std::vector<RestaurantData>{};
}

// None means the key has no value. A value that is present but empty is still returned, which is
// why LoadCountry also tests for empty.
std::optional<std::string> MenuController::RemoteValue(const std::string& key) {
    auto& rc = Platform::Backend::RemoteConfig::DefaultInstance();
    if (!rc.HasValue(key)) return std::nullopt;
    return rc.GetString(key);
}

// ---- country switch -----------------------------------------------------------------------------------

void MenuController::DoSelectionCountry() {
    // If a load for the previous country is still running, this call does nothing and that load
    // picks up the new country when it ends. The menu scene is requested without waiting for the
    // data, so isLoaded may still be false when it opens.
    InitializeDataLevel();
    AddressableManager::UnloadScene();
    LoadScene("menu");
    isWorldMap = false;
}

void MenuController::LoadScene(const std::string& sceneName) {
    // A missing Loader is logged and the request dropped, leaving the caller to carry on.
    auto* loader = FindService<Loader>();
    if (!loader) {
        Engine::LogError(fmt::format("MenuController: no Loader to load the scene \"{}\"", sceneName));
        return;
    }
    loader->Load(sceneName, nullptr);
}

void MenuController::UnlockLevelMap(int level) {
    // The map's debug helper that opens the road comes with the debug options; until then it is noted.
    Engine::Log(fmt::format("MenuController: road map opened up to level {}", level));
}

// ---- queries ------------------------------------------------------------------------------------------

bool MenuController::IsRestaurantUnlock(GameData::ERestaurant restaurant) const {
    // Restaurants store their type as text, so the enum is compared by its name. A start level
    // equal to the unlocked level counts as open; a restaurant not in the loaded list counts as
    // locked.
    const std::string name = Engine::EnumName(restaurant);
    for (const auto& r : restaurantDatas)
        if (r.type == name && r.startLevel <= UserDatabaseController::UserAssetCurrentMapLevelUnlock()) return true;
    return false;
}

void MenuController::InitCupCakeData(std::vector<GameData::CupcakeData> table) { cupcakeDatas = std::move(table); }

// The pointer refers into restaurantDatas, so it must not be kept across a load, which clears and
// refills that list. Null when no type matches.
const GameData::RestaurantData* MenuController::FindRestaurant(const std::string& type) const {
    for (const auto& r : restaurantDatas)
        if (r.type == type) return &r;
    return nullptr;
}

// ---- table appliers and debug -------------------------------------------------------------------------

void MenuController::UpdateRestaurantUpgradeValue(const RecommendUpgradeData* table,
                                                  std::vector<GameData::RestaurantData>& restaurants) {
    if (!table) return;
    // Finds the first row for an item's id, kind and upgrade level. The kind is needed because a
    // food and a machine may share an id. Levels are matched against positions in the upgrade
    // list, so they count from 0.
    auto find = [&](int id, const char* type, int k) -> const UpgradeRecommend* {
        for (const auto& r : table->UpgradeRecommend)
            if (r.ID == id && r.type == type && r.upgrade_level == k) return &r;
        return nullptr;
    };
    auto apply = [](const UpgradeRecommend* r, int& priority, int& price) {
        // A priority of 0 skips the whole row, its price included. With a priority of 2 and a
        // price of 0, only the priority changes and the authored price stays.
        if (!r || r->recommenPriority == 0) return;
        priority = r->recommenPriority;
        if (r->UpgradePrice != 0 && r->UpgradePrice != price) price = r->UpgradePrice;
    };
    for (auto& restaurant : restaurants) {
        for (auto& food : restaurant.foodData)
            for (std::size_t k = 0; k < food.upgrade.size(); ++k)
                apply(find(food.id, "food", static_cast<int>(k)), food.upgrade[k].recommendPriority,
                      food.upgrade[k].price);
        for (auto& machine : restaurant.machineData)
            for (std::size_t k = 0; k < machine.upgrade.size(); ++k)
                apply(find(machine.id, "machine", static_cast<int>(k)), machine.upgrade[k].recommendPriority,
                      machine.upgrade[k].price);
    }
    Engine::LogError("Upgrade data Version: " + table->Version);
}

void MenuController::UpdateLevelCustomMission(GameData::LevelCustomMissionData* table,
                                              std::vector<GameData::RestaurantData>& restaurants) {
    // With no table or no restaurants there is nothing to apply.
    if (!table || restaurants.empty()) return;
    for (auto& restaurant : restaurants) {
        for (std::size_t li = 0; li < restaurant.levels.size(); ++li) {
            auto& level = restaurant.levels[li];
            for (std::size_t t = 0; t < level.levelMission.size(); ++t) {
                GameData::LevelCustomMission* row = nullptr;
                for (auto& r : table->CustomerOrder) {
                    // Tiers count from 1 in the table and from 0 in the list, so "12-3" matches
                    // level number 12 at t = 2. Rows whose label cannot be read are passed over,
                    // and the first match wins.
                    auto lt = LevelAndTier(r.Level);
                    if (lt && lt->first == level.level && lt->second == static_cast<int>(t) + 1) {
                        row = &r;
                        break;
                    }
                }
                // A tier without a row keeps its authored mission, reward and attempts.
                if (!row) continue;
                auto& tier = level.levelMission[t];
                tier.mission = row->ConvertToMision();
                tier.reward = row->reward;
                tier.orderTimePool = static_cast<float>(row->orderTimePool);
                tier.orderTimeRecovery = static_cast<float>(row->orderTimeRecovery);
                // A tier authored with fewer attempts gets the three the rows describe.
                if (tier.attempt.size() < 3) tier.attempt.resize(3);
                // The numbered columns become arrays so that one loop can write them by attempt
                // index. Attempts beyond the third are left as authored.
                const int filling[3] = {row->customerFillingTime1, row->customerFillingTime2,
                                        row->customerFillingTime3};
                const int max[3] = {row->customerMax1, row->customerMax2, row->customerMax3};
                for (std::size_t a = 0; a < 3; ++a) {
                    tier.attempt[a].customerFillingTime = static_cast<float>(filling[a]);
                    tier.attempt[a].customerMax = max[a];
                    // A note of what was applied, not a failure: the level by its number (a list position
                    // repeats in every restaurant) and the attempt just written.
                    Engine::Log(fmt::format("Level {} Tier {} Attempt {} with fillingTime: {} and maxCustommer: {}",
                                            level.level, t, a, tier.attempt[a].customerFillingTime,
                                            tier.attempt[a].customerMax));
                }
            }
        }
    }
}

void MenuController::AutoUnlockAll() {
    // The level to unlock up to depends on the country: 110 for New York, 120 for the others.
    const int target = UserDatabaseController::UserAssetCurrentCountry() == "NewYork" ? 110 : 120;
    UserDatabaseController::SetUserLevelCheat(target);
    // Sets each food and machine to its number of upgrades, so an item with three ends at 3. Only
    // the restaurants now loaded are covered; before a load has filled the list, just the level
    // changes.
    for (const auto& restaurant : restaurantDatas) {
        for (const auto& food : restaurant.foodData)
            UserDatabaseController::SetUserAssetFood(food.type, static_cast<int>(food.upgrade.size()));
        for (const auto& machine : restaurant.machineData)
            UserDatabaseController::SetUserAssetMachine(machine.type, static_cast<int>(machine.upgrade.size()));
    }
    UnlockLevelMap(target);
}

}  // namespace Panterra::Controller

ENGINE_COMPONENT(Panterra::Controller::MenuController)
