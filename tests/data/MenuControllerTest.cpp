/*
 * Drives the menu controller's country load frame by frame and checks what it leaves behind:
 * restaurants, tooltip levels, the order table and the flags that tell a running load from a
 * finished one. Most tests go through a fixture that sets up a player and a controller whose asset
 * and remote lookups are answered from maps, so a test changes a map, starts a load and reads the
 * result. The remaining tests call the static table functions on hand-made restaurants, or run the
 * real controller on the shipped assets. The current player and the flag for fetched remote values
 * are static state, so a test that depends on remote values sets the flag before it loads.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/records/UpgradeRecommend.h"
#include "data/CompressData.h"
#include "data/MenuController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/CountryData.h"
#include "data/gamedata/RecommendUpgradeData.h"
#include "data/gamedata/UserDefault.h"
#include "data/userdata/Country.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/core/ServiceLocator.h"
#include "level/records/LevelCustomMission.h"

using Panterra::Controller::MenuController;
using Panterra::DataHelper::FirebaseHandler;
using namespace Panterra::GameData;

namespace {

// Serves the country texts and remote values from tables and records what was asked.
class ProbeMenu : public MenuController {
public:
    // Text by asset key. A key that is absent here stands for an asset that does not exist.
    std::map<std::string, std::string> assets;
    std::map<std::string, std::string> remote;
    // Every remote key asked for, in order, whether or not it had a value. Tests compare it to
    // prove that a lookup was made or left out.
    std::vector<std::string> remoteAsked;
    std::vector<std::string> scenes;
    std::vector<int> unlockedTo;

protected:
    Engine::Task<std::optional<std::string>> LoadTextAsset(std::string key) override {
        // The wait makes each text cost one frame, so a test can act while a load is under way.
        // The map is read only after the wait, so a change made before that frame still counts.
        co_await Engine::NextFrame();
        auto it = assets.find(key);
        if (it == assets.end()) co_return std::nullopt;
        co_return it->second;
    }
    std::optional<std::string> RemoteValue(const std::string& key) override {
        // Noted before the lookup, so a key without a value is recorded too.
        remoteAsked.push_back(key);
        auto it = remote.find(key);
        if (it == remote.end()) return std::nullopt;
        return it->second;
    }
    // Only the name is kept; no scene is loaded, so the menu under test stays in place.
    void LoadScene(const std::string& name) override { scenes.push_back(name); }
    void UnlockLevelMap(int level) override { unlockedTo.push_back(level); }
};

RestaurantData MakeRestaurant(int id, const std::string& type, const std::string& name, int startLevel = 1) {
    RestaurantData r;
    r.id = id;
    r.type = type;
    r.name = name;
    r.startLevel = startLevel;
    return r;
}

// Country data in the form the load reads: JSON, then compressed. The start levels 1, 11, 32 and
// 71 are what the unlock test relies on, and the names "asset 1" to "asset 4" show which positions
// still come from the asset.
std::string PackedCountry(const std::string& tooltip = "5,12,30") {
    CountryData c;
    c.restaurantsData = {MakeRestaurant(1, "DonutTruck", "asset 1", 1), MakeRestaurant(2, "BurgerTruck", "asset 2", 11),
                         MakeRestaurant(3, "BreakfastDinnerTruck", "asset 3", 32),
                         MakeRestaurant(4, "SteakGrillTruck", "asset 4", 71)};
    c.tooltipLevel = tooltip;
    return CompressData::Compress(Engine::ToJsonText(c));
}

// An order table with a single row, as plain JSON; a caller that needs the compressed form packs
// it itself. The version serves as a mark of origin, "asset" or "remote", so a test can tell which
// table was taken.
std::string Orders(const std::string& version, const std::string& res = "", const std::string& order1 = "1,2") {
    CustomerOrderData d;
    d.Version = version;
    CustomerOrder row;
    row.Level = "1-1";
    row.order1 = order1;
    row.Res = res;
    d.CustomerOrder.push_back(row);
    return Engine::ToJsonText(d);
}

std::vector<std::string> Names(const std::vector<RestaurantData>& rs) {
    std::vector<std::string> out;
    for (auto& r : rs) out.push_back(r.name);
    return out;
}

struct MenuWorld : ::testing::Test {
    Engine::TestWorld world;
    // Owned by its game object in the world, not by the fixture.
    ProbeMenu* menu = nullptr;

    void SetUp() override {
        // The load picks its texts by the player's current country, so a player has to exist
        // first. A newly registered one starts in NewYork, which is why the default assets below
        // carry that name.
        Panterra::UserData::MainPlayerData::currentPlayer = std::make_shared<Panterra::UserData::MainPlayerData>(
            Panterra::UserData::MainPlayerData::Register("menu_test", UserDefault{}));
        menu = Engine::GameObject::Create("Menu")->AddComponent<ProbeMenu>();
        menu->assets["NewYorkData"] = PackedCountry();
        menu->assets["NewYorkCustomerOrder"] = Orders("asset");
    }
    // The player is held in a static pointer that outlives the fixture; without the reset the next
    // test would start with this one.
    void TearDown() override { Panterra::UserData::MainPlayerData::currentPlayer.reset(); }

    // Runs one load to its end; false when it never ends.
    bool Load() {
        // This call only starts the load; the frames run below finish it. Repeated loads rely on
        // the start taking back the loaded state, otherwise the wait would end at once on the old
        // data.
        menu->InitializeDataLevel();
        return world.RunUntil([&] { return menu->IsDataLoaded(); }, 5);
    }
};

}  // namespace

// A remote restaurant is looked up as the country's name, "_Res" and its position counted from 1,
// so "NewYork_Res2" replaces the second entry of the list.
TEST_F(MenuWorld, RemoteRestaurantsReplaceOnlyThePositionsTheyNameOnceFetched) {
    // One restaurant packed like the country data, with the id and type of the asset's second
    // entry, so only the name tells the two apart.
    const std::string remote2 =
        CompressData::Compress(Engine::ToJsonText(MakeRestaurant(2, "BurgerTruck", "remote 2")));
    struct Case {
        const char* what;
        bool fetched;
        std::map<std::string, std::string> remote;
        std::vector<std::string> names;
        bool logsError;
    };
    const std::vector<std::string> assetNames{"asset 1", "asset 2", "asset 3", "asset 4"};
    // The values at positions 0 and 5 are readable, but with four restaurants those keys are never
    // asked for. The last two rows fail at different steps: "not*base64" cannot be decoded, while
    // "[1,2" unpacks well and then fails as JSON. Both keep the asset's restaurant.
    const std::vector<Case> cases{
        // clang-format off
        {"position 2 only", true, {{"NewYork_Res2", remote2}}, {"asset 1", "remote 2", "asset 3", "asset 4"}, false},
        {"before the fetch", false, {{"NewYork_Res2", remote2}}, assetNames, false},
        {"positions 0 and 5", true, {{"NewYork_Res0", remote2}, {"NewYork_Res5", remote2}}, assetNames, false},
        {"an empty value", true, {{"NewYork_Res2", ""}}, assetNames, false},
        {"no Base64", true, {{"NewYork_Res2", "not*base64"}}, assetNames, true},
        {"no record inside", true, {{"NewYork_Res2", CompressData::Compress("[1,2")}}, assetNames, true},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An error left by an earlier row would otherwise satisfy, or spoil, the check of this
        // one.
        Engine::LogSink::ClearRecords();
        FirebaseHandler::isDataFetch = c.fetched;
        menu->remote = c.remote;
        menu->remoteAsked.clear();
        ASSERT_TRUE(Load());
        EXPECT_EQ(Names(menu->restaurantDatas), c.names);
        EXPECT_EQ(Engine::LogSink::Contains(Engine::LogLevel::Error, "NewYork_Res2"), c.logsError);
        if (c.logsError) world.ExpectLogged(Engine::LogLevel::Error, "NewYork_Res2");
        // The order matters: one key per restaurant by position, then the order table. Before the
        // fetch not a single key is asked for.
        const std::vector<std::string> asked =
            c.fetched ? std::vector<std::string>{"NewYork_Res1", "NewYork_Res2", "NewYork_Res3", "NewYork_Res4",
                                                 "NewYork_CustomerOrder"}
                      : std::vector<std::string>{};
        EXPECT_EQ(menu->remoteAsked, asked);
    }
}

TEST_F(MenuWorld, OrderOverridesAreCompressedForItalyOnlyAndJapanAndItalyGetTheirPrefixes) {
    struct Case {
        const char* country;
        std::string asset;
        std::optional<std::string> remote;
        std::string version;
        std::string order1;
        const char* error = nullptr;  // the error an unreadable override logs
    };
    // The row's Res is put before each order number, which is padded to two digits: with Res 41,
    // "1,2" becomes "4101,4102" and "3" becomes "4103". For Japan a dot also separates numbers, so
    // "2.5" with Res 31 gives "3102,3105". The NewYork rows keep "1,2" as it is.
    const std::vector<Case> cases{
        {"NewYork", Orders("asset"), Orders("remote"), "remote", "1,2"},
        {"NewYork", Orders("asset"), CompressData::Compress(Orders("remote")), "asset", "1,2",
         "NewYork_CustomerOrder cannot be read"},  // unreadable
        {"Italy", Orders("asset", "41"), CompressData::Compress(Orders("remote", "41", "3")), "remote", "4103"},
        {"Italy", Orders("asset", "41"), Orders("remote", "41"), "asset", "4101,4102",
         "Italy_CustomerOrder: damaged Base64"},  // plain JSON: unreadable
        {"Japan", Orders("asset", "31", "2.5"), std::nullopt, "asset", "3102,3105"},
        {"Japan", Orders("asset", "31"), Orders("remote", "31", "7"), "remote", "3107"},
    };
    // Without this flag the load would ask for no override and every row would end with the
    // asset's table.
    FirebaseHandler::isDataFetch = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.version);
        // The country's name forms all the keys of this row: "Italy" leads to "ItalyData",
        // "ItalyCustomerOrder" and the remote "Italy_CustomerOrder".
        UserDatabaseController::SetUserAssetCurrentCountry(c.country);
        menu->assets[std::string(c.country) + "Data"] = PackedCountry();
        menu->assets[std::string(c.country) + "CustomerOrder"] = c.asset;
        // A row without an override must not find one that an earlier row left.
        menu->remote.clear();
        if (c.remote) menu->remote[std::string(c.country) + "_CustomerOrder"] = *c.remote;
        ASSERT_TRUE(Load());
        // The version tells which table won; an override that cannot be read leaves the asset's
        // table in use.
        EXPECT_EQ(menu->foodByOrderData.Version, c.version);
        ASSERT_EQ(menu->foodByOrderData.CustomerOrder.size(), 1u);
        const auto& row = menu->foodByOrderData.CustomerOrder[0];
        EXPECT_EQ(row.order1, c.order1);
        ASSERT_FALSE(row.listOrder.empty());  // the lists are built after the prefixes
        EXPECT_EQ(row.listOrder[0], c.order1);
        if (c.error) world.ExpectLogged(Engine::LogLevel::Error, c.error);
    }
}

TEST_F(MenuWorld, AMissingOrderTableKeepsTheOneHeldAndSkipsItsOverride) {
    FirebaseHandler::isDataFetch = true;
    // The first load fills the order table that the second one has to keep.
    ASSERT_TRUE(Load());
    menu->assets.erase("NewYorkCustomerOrder");
    // This override is readable and would win if it were used, so the version "asset" below proves
    // it was left alone.
    menu->remote["NewYork_CustomerOrder"] = Orders("remote");
    // Forgets the lookups of the first load, which did ask for the override.
    menu->remoteAsked.clear();
    ASSERT_TRUE(Load());
    EXPECT_EQ(menu->foodByOrderData.Version, "asset");
    EXPECT_EQ(std::count(menu->remoteAsked.begin(), menu->remoteAsked.end(), "NewYork_CustomerOrder"), 0);
    EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Warning, "NewYorkCustomerOrder"));
}

TEST(MenuControllerTooltips, ParsesCommaSeparatedLevels) {
    Engine::TestWorld world;
    struct Case {
        std::string text;
        std::vector<int> levels;
        bool logged;
    };
    // A piece that is not a number is logged and dropped while the others stay: "7, x ,9" gives 7
    // and 9. A trailing comma leaves one more piece with nothing in it, so "4," gives 4 and an
    // error.
    const std::vector<Case> cases{{"5,12,30", {5, 12, 30}, false},
                                  {"", {}, false},
                                  {"7", {7}, false},
                                  {"7, x ,9", {7, 9}, true},
                                  {"4,", {4}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::LogSink::ClearRecords();
        EXPECT_EQ(MenuController::ParseTooltipLevel(c.text), c.levels);
        EXPECT_EQ(Engine::LogSink::Contains(Engine::LogLevel::Error, "tooltip level"), c.logged);
        if (c.logged) world.ExpectLogged(Engine::LogLevel::Error, "tooltip level");
    }
}

TEST_F(MenuWorld, ALoadFillsTooltipsAndTakesOneFramePerRestaurantOnceFetched) {
    FirebaseHandler::isDataFetch = true;
    menu->InitializeDataLevel();
    // The start returns before any text is read: the load counts as running, and no result is
    // there yet.
    EXPECT_TRUE(menu->IsInitLevelMap());
    EXPECT_FALSE(menu->IsDataLoaded());
    EXPECT_TRUE(menu->restaurantDatas.empty());
    int frames = 0;
    // Stepping by hand counts the frames; the bound of 100 keeps a load that never ends from
    // hanging the test.
    while (!menu->IsDataLoaded() && frames < 100) {
        world.Step();
        ++frames;
    }
    EXPECT_GE(frames, 4 + 3);  // two asset loads and the yield, then a frame per restaurant
    EXPECT_FALSE(menu->IsInitLevelMap());
    EXPECT_EQ(menu->tooltipLevel, (std::vector<int>{5, 12, 30}));
    EXPECT_EQ(menu->restaurantDatas.size(), 4u);
}

TEST_F(MenuWorld, BrokenCountryDataStillEndsTheLoadAndALaterLoadRuns) {
    struct Case {
        const char* what;
        std::optional<std::string> data;
    };
    // Each row breaks a different step: the asset is absent, it is plain JSON where packed text is
    // expected, the unpacked JSON is cut short, or the JSON is whole but holds a number where the
    // restaurant list belongs.
    const std::vector<Case> cases{{"missing", std::nullopt},
                                  {"no Base64", std::string("{\"restaurantsData\":[]}")},
                                  {"no JSON inside", CompressData::Compress("{\"restaurantsData\":")},
                                  {"wrong shape", CompressData::Compress("{\"restaurantsData\":7}")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::LogSink::ClearRecords();
        if (c.data) menu->assets["NewYorkData"] = *c.data;
        else menu->assets.erase("NewYorkData");
        ASSERT_TRUE(Load());
        EXPECT_FALSE(menu->IsInitLevelMap());
        // From the second row on, the previous round left four restaurants and three tooltip
        // levels. Both lists being empty shows that a failed load clears them, unlike the order
        // table, which is kept when its asset is missing.
        EXPECT_TRUE(menu->restaurantDatas.empty());
        EXPECT_TRUE(menu->tooltipLevel.empty());
        world.ExpectLogged(Engine::LogLevel::Error, "NewYorkData");
        EXPECT_EQ(menu->foodByOrderData.Version, "asset");  // the orders load all the same

        // A good load after each failure shows that the failed one did not leave the controller
        // stuck as loading. It also refills the lists for the next row.
        menu->assets["NewYorkData"] = PackedCountry();
        ASSERT_TRUE(Load());
        EXPECT_EQ(menu->restaurantDatas.size(), 4u);
    }
}

TEST_F(MenuWorld, ACallDuringALoadIsIgnoredAndEveryLaterCallReloads) {
    menu->InitializeDataLevel();
    // Each text takes one frame, so two steps are past both reads.
    world.Steps(2);  // both texts read
    // If the load were already over, the second call would start one of its own and the test would
    // prove nothing.
    ASSERT_TRUE(menu->IsInitLevelMap());
    menu->assets["NewYorkData"] = PackedCountry("1");
    menu->InitializeDataLevel();  // joins nothing, restarts nothing
    ASSERT_TRUE(world.RunUntil([&] { return menu->IsDataLoaded(); }, 5));
    // The first load read its text before the change: the second call had no effect.
    EXPECT_EQ(menu->tooltipLevel, (std::vector<int>{5, 12, 30}));

    ASSERT_TRUE(Load());  // nothing is cached across loads
    EXPECT_EQ(menu->tooltipLevel, (std::vector<int>{1}));
}

TEST_F(MenuWorld, ALoadThatEndsForAFormerCountryLoadsTheCurrentOne) {
    // The level 77 marks the data of Paris. No order table is given for it, which does not stop
    // the load.
    menu->assets["ParisData"] = PackedCountry("77");
    menu->InitializeDataLevel();
    // One step leaves the load of NewYork under way when the country changes.
    world.Step();
    UserDatabaseController::SetUserAssetCurrentCountry("Paris");
    menu->InitializeDataLevel();  // refused: a load runs
    ASSERT_TRUE(world.RunUntil([&] { return menu->IsDataLoaded(); }, 5));
    // The loaded state may turn true only after the data of Paris is in. If it did so for
    // NewYork's data, the wait would stop there and find 5, 12 and 30.
    EXPECT_EQ(menu->tooltipLevel, (std::vector<int>{77}));
}

TEST_F(MenuWorld, DoSelectionCountryReloadsAndGoesBackToTheMap) {
    menu->isWorldMap = true;
    menu->DoSelectionCountry();
    // No frame has run since the call, so the start of the load, the scene request and the cleared
    // flag all happen within the call itself.
    EXPECT_TRUE(menu->IsInitLevelMap());
    EXPECT_EQ(menu->scenes, (std::vector<std::string>{"menu"}));
    EXPECT_FALSE(menu->isWorldMap);
    // Lets the load finish before TearDown takes the player away.
    EXPECT_TRUE(world.RunUntil([&] { return menu->IsDataLoaded(); }, 5));
}

TEST_F(MenuWorld, RestaurantsOpenFromTheirStartLevel) {
    ASSERT_TRUE(Load());
    struct Case {
        ERestaurant restaurant;
        int unlocked;
        bool open;
    };
    // The start level itself is enough: BurgerTruck starts at 11, so it is closed at 10 and open
    // at 11. PatisserieTruck is not among the loaded restaurants and stays closed however far the
    // player is.
    const std::vector<Case> cases{{ERestaurant::DonutTruck, 2, true},
                                  {ERestaurant::BurgerTruck, 10, false},
                                  {ERestaurant::BurgerTruck, 11, true},
                                  {ERestaurant::SteakGrillTruck, 200, true},
                                  {ERestaurant::PatisserieTruck, 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::EnumName(c.restaurant) + " at " + std::to_string(c.unlocked));
        // The unlocked level is read at each question, so changing it needs no new load.
        UserDatabaseController::SetUserAssetCurrentMapLevelUnlock(c.unlocked);
        EXPECT_EQ(menu->IsRestaurantUnlock(c.restaurant), c.open);
    }
    menu->InitializeDataLevel();  // while it loads, nothing is open
    EXPECT_FALSE(menu->IsRestaurantUnlock(ERestaurant::DonutTruck));
}

TEST(MenuControllerTables, UpgradeRecommendationsSetPriorityAndPriceOfTheirEntry) {
    Engine::TestWorld world;
    RestaurantData r;
    FoodData food;
    food.id = 3;
    // The first number of an upgrade is its price and the third its recommendation priority.
    food.upgrade = {{0, 4, 1, 0}, {100, 6, 1, 0}, {300, 9, 1, 0}};
    MachineData machine;
    machine.id = 3;  // the same id as the food: the type tells them apart
    machine.upgrade = {{0, 2, 5, 6, 1, 0}, {150, 3, 5, 6, 1, 0}};
    r.foodData = {food};
    r.machineData = {machine};
    // The vector holds copies, and the function changes them in place, so the checks read this
    // vector and not the locals above.
    std::vector<RestaurantData> restaurants{r};

    RecommendUpgradeData table;
    table.Version = "v7";
    // The columns are id, type, upgrade index from 0, priority and price. This row takes the
    // food's upgrade 1 from price 100 to 120 and gives it priority 9.
    table.UpgradeRecommend = {{3, "food", 1, 9, 120},
                              {3, "food", 1, 2, 999},  // only the first match counts
                                                       // clang-format off
                              {3, "food", 2, 0, 777},                           // priority 0: nothing changes
                              {3, "machine", 0, 4, 0},                          // price 0 keeps the price
                              {3, "machine", 1, 5, 150},                        // same price
                              // clang-format on
                              {8, "food", 0, 6, 50}};  // no such food
    MenuController::UpdateRestaurantUpgradeValue(&table, restaurants);
    const auto& f = restaurants[0].foodData[0].upgrade;
    EXPECT_EQ(f[0].recommendPriority, 1);
    EXPECT_EQ(f[1].recommendPriority, 9);
    EXPECT_EQ(f[1].price, 120);
    // Unchanged by the row with priority 0: neither that priority nor its price of 777 was taken
    // over.
    EXPECT_EQ(f[2].recommendPriority, 1);
    EXPECT_EQ(f[2].price, 300);
    const auto& m = restaurants[0].machineData[0].upgrade;
    EXPECT_EQ(m[0].recommendPriority, 4);
    EXPECT_EQ(m[0].price, 0);
    EXPECT_EQ(m[1].recommendPriority, 5);
    EXPECT_EQ(m[1].price, 150);
    world.ExpectLogged(Engine::LogLevel::Error, "Upgrade data Version: v7");

    // The price set by the first call has to survive a call without a table.
    MenuController::UpdateRestaurantUpgradeValue(nullptr, restaurants);  // no table: nothing
    EXPECT_EQ(restaurants[0].foodData[0].upgrade[1].price, 120);
}

TEST(MenuControllerTables, CustomMissionRowsOverwriteTheTierTheyName) {
    Engine::TestWorld world;
    RestaurantData r;
    LevelData level;
    level.level = 12;
    // Three tiers that share the same starting values, so each overwritten field stands out
    // against its neighbours.
    level.levelMission.resize(3);
    for (auto& tier : level.levelMission) {
        tier.mission = {{"Customer", 8}};
        tier.attempt.resize(3);
        tier.orderTimePool = 40;
    }
    level.levelMission[2].attempt.resize(1);  // a short tier gets its three attempts
    // Copied after the last tier was shortened, so level 13 equals level 12 except for its number
    // and can show that it was not touched.
    LevelData other = level;
    other.level = 13;
    r.levels = {level, other};
    std::vector<RestaurantData> restaurants{r};

    LevelCustomMissionData table;
    LevelCustomMission row;
    // Level number and tier, the tier counted from 1: "12-2" means levelMission[1] of level 12.
    row.Level = "12-2";
    row.Time = 90;
    row.Coin = 150;
    row.Ticket = 1;
    row.orderTimePool = 30;
    row.orderTimeRecovery = 7;
    // The numbered fields belong to the attempts in order: 1 goes to attempt[0], 2 to attempt[1]
    // and 3 to attempt[2].
    row.customerFillingTime1 = 5;
    row.customerMax1 = 3;
    row.customerFillingTime2 = 6;
    row.customerMax2 = 2;
    row.customerFillingTime3 = 8;
    row.customerMax3 = 2;
    LevelCustomMission hard = row;
    hard.Level = "12-3";
    hard.Coin = 400;
    LevelCustomMission broken = row;
    broken.Level = "12";  // names no tier
    // The row without a tier comes first, to show that it is passed over and the rows after it are
    // still applied.
    table.CustomerOrder = {broken, row, hard};

    MenuController::UpdateLevelCustomMission(&table, restaurants);
    const auto& normal = restaurants[0].levels[0].levelMission[1];
    // The old goal "Customer" is gone: the mission list is replaced, not extended, with the coins
    // before the time.
    EXPECT_EQ(normal.mission, (std::vector<StringIntSerialize>{{"Coin", 150}, {"Time", 90}}));
    EXPECT_EQ(normal.reward, (std::vector<StringIntSerialize>{{"Ticket", 1}}));
    EXPECT_FLOAT_EQ(normal.orderTimePool, 30);
    EXPECT_FLOAT_EQ(normal.orderTimeRecovery, 7);
    EXPECT_FLOAT_EQ(normal.attempt[0].customerFillingTime, 5);
    EXPECT_EQ(normal.attempt[2].customerMax, 2);
    // This tier had one attempt, and the row brings values for three, so the list has to grow
    // before they are written.
    EXPECT_EQ(restaurants[0].levels[0].levelMission[2].attempt.size(), 3u);
    EXPECT_EQ(restaurants[0].levels[0].levelMission[2].mission[0].value, 400);
    // Untouched: tier 1 of level 12, and level 13.
    EXPECT_EQ(restaurants[0].levels[0].levelMission[0].mission, (std::vector<StringIntSerialize>{{"Customer", 8}}));
    EXPECT_EQ(restaurants[0].levels[1].levelMission[1].mission, (std::vector<StringIntSerialize>{{"Customer", 8}}));
    // A note per attempt written, naming the level by its number and showing that attempt's values; no
    // error, since nothing failed.
    for (const char* line : {"Level 12 Tier 1 Attempt 0 with fillingTime: 5 and maxCustommer: 3",
                             "Level 12 Tier 1 Attempt 1 with fillingTime: 6 and maxCustommer: 2",
                             "Level 12 Tier 2 Attempt 2 with fillingTime: 8 and maxCustommer: 2"})
        EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Info, line)) << line;
    // Two rows that name a tier, with three attempts each, make six notes. The notes count tiers
    // from 0, so "12-3" appears as Tier 2.
    EXPECT_EQ(Engine::LogSink::ConsumeAll(Engine::LogLevel::Info,
                                          [](std::string_view m) { return m.starts_with("Level 12 Tier "); }),
              6u);
    EXPECT_FALSE(Engine::LogSink::Contains(Engine::LogLevel::Error, "Tier "));

    // An empty restaurant list and a missing table are both accepted; the calls only have to
    // return.
    std::vector<RestaurantData> none;
    MenuController::UpdateLevelCustomMission(&table, none);
    MenuController::UpdateLevelCustomMission(nullptr, restaurants);
}

TEST_F(MenuWorld, AutoUnlockAllOpensTheCountryWithEveryItemAtItsTopUpgrade) {
    // The fixture's restaurants carry no food or machines, so this test brings its own with three
    // upgrades each.
    menu->assets["NewYorkData"] = [] {
        CountryData c;
        auto r = MakeRestaurant(1, "DonutTruck", "donuts");
        FoodData f;
        f.type = "Donut";
        f.upgrade.resize(3);
        MachineData m;
        m.type = "DonutFryer";
        m.upgrade.resize(3);
        r.foodData = {f};
        r.machineData = {m};
        c.restaurantsData = {r};
        return CompressData::Compress(Engine::ToJsonText(c));
    }();
    ASSERT_TRUE(Load());
    menu->AutoUnlockAll();
    EXPECT_EQ(menu->unlockedTo, (std::vector<int>{110}));
    EXPECT_EQ(UserDatabaseController::UserAssetCurrentMapLevel(), 110);
    // The level reached equals the number of upgrades: three entries give level 3.
    EXPECT_EQ(UserDatabaseController::GetMachineLevel("DonutFryer"), 3);

    Country italy;
    italy.id = 4;
    italy.countryName = "Italy";
    // Moves the player to Italy without a new load, so the second target level follows from the
    // player's country alone.
    UserDatabaseController::SetUserCountryStateByData(italy);
    menu->AutoUnlockAll();
    EXPECT_EQ(menu->unlockedTo.back(), 120);
}

TEST(MenuControllerWake, ReadsTheMapRewardsAndSurvivesABrokenOrMissingTable) {
    Engine::TestWorld world;
    // The real controller: the checks that follow run without a single frame, so adding the
    // component has already registered it and read its table.
    auto* menu = Engine::GameObject::Create("Menu")->AddComponent<MenuController>();
    EXPECT_EQ(ServiceLocator::Instance().Resolve<MenuController>(), menu);
    EXPECT_EQ(menu->rewardUnlockLevel.assetKey, MenuController::kRewardUnlockLevelAsset);
    // Stops the test before the first entry is read from a list that is too short.
    ASSERT_GE(menu->rewardUnlockMaps.size(), 5u);
    EXPECT_EQ(menu->rewardUnlockMaps[0].type, "AvoidBurn");

    // The scene's own JSON is valid; only the table text inside the field is cut off, so the
    // failure happens in the controller and not in the scene loader.
    Engine::Json scene = Engine::Json::parse(R"({"objects":[{"name":"Menu","components":[
        {"type":"MenuController","fields":{"rewardUnlockLevel":{"data":"[{\"id\":1,"}}}]}]})");
    Engine::LogSink::ClearRecords();
    Engine::SceneManager::LoadJsonNow(scene, "broken_menu", Engine::LoadSceneMode::Single);
    // Resolved anew, since the loaded scene brings its own controller, which is now the registered
    // one.
    auto* broken = ServiceLocator::Instance().Resolve<MenuController>();
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->rewardUnlockMaps.empty());
    world.ExpectLogged(Engine::LogLevel::Error, "rewardUnlockLevel");

    // The asset root is shared by the whole process, so it is kept here and put back at the end.
    // The checks in between are not fatal, so a failed one still reaches that line.
    auto root = Engine::Assets::Root();
    Engine::Assets::SetRoot(world.dataDir());  // no assets at all
    Engine::LogSink::ClearRecords();
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<MenuController>();
    EXPECT_TRUE(bare->rewardUnlockMaps.empty());
    world.ExpectLogged(Engine::LogLevel::Error, "RewardUnlockLevel");
    Engine::Assets::SetRoot(root);
}

TEST(MenuControllerAssets, TheCountryTextsComeByTheirKeysAndAnAbsentOrderTableIsNoError) {
    Engine::TestWorld world;
    // This test does without the fixture, so it sets and clears the player itself.
    Panterra::UserData::MainPlayerData::currentPlayer = std::make_shared<Panterra::UserData::MainPlayerData>(
        Panterra::UserData::MainPlayerData::Register("menu_assets", UserDefault{}));
    auto* menu = Engine::GameObject::Create("Menu")->AddComponent<MenuController>();
    menu->InitializeDataLevel();
    ASSERT_TRUE(world.RunUntil([&] { return menu->IsDataLoaded(); }, 5));
    EXPECT_FALSE(menu->restaurantDatas.empty());
    // Finding both keys in the cache shows that the real loader asked for the country's name
    // followed by "Data" and by "CustomerOrder".
    EXPECT_TRUE(AddressableManager::IsCached("NewYorkData"));
    EXPECT_TRUE(AddressableManager::IsCached("NewYorkCustomerOrder"));

    // A country that ships nothing yet: the load still ends; only the missing game data is an error.
    UserDatabaseController::SetUserAssetCurrentCountry("Brazil");
    menu->InitializeDataLevel();
    ASSERT_TRUE(world.RunUntil([&] { return menu->IsDataLoaded(); }, 5));
    // The restaurants of NewYork from the first load must not remain under the new country.
    EXPECT_TRUE(menu->restaurantDatas.empty());
    EXPECT_FALSE(menu->IsInitLevelMap());
    world.ExpectLogged(Engine::LogLevel::Error, "BrazilData");
    EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Warning, "BrazilCustomerOrder"));
    Panterra::UserData::MainPlayerData::currentPlayer.reset();
}
