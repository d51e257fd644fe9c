// The authored New York content: it loads through the real loader, and the rows that the road and the
// tutorials rely on hold. The rules every country shares (the packed text is what the sheet writes, every
// level plays within the level's rules, the designed orders name dishes in play) are CountryContentTest's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/BridgeDataHandle.h"
#include "data/CompressData.h"
#include "data/MenuController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/BoosterBase.h"
#include "data/gamedata/CountryData.h"
#include "data/gamedata/CountrySpriteData.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/EBooster.h"
#include "data/gamedata/ECountry.h"
#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "data/gamedata/EMission.h"
#include "data/gamedata/GameDataPack.h"
#include "data/gamedata/IdentifiSpriteData.h"
#include "data/gamedata/JsonHelper.h"
#include "data/gamedata/LevelRowWriter.h"
#include "data/gamedata/StringData.h"
#include "data/gamedata/UserDefault.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/assets/Assets.h"
#include "engine/base/Enum.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "foundation/core/ServiceLocator.h"
#include "level/PauseDecoSprites.h"
#include "map/CountryMenu.h"
#include "map/LevelButtonContainer.h"
#include "map/MapLevelHandle.h"
#include "map/ScrollViewLayout.h"
#include "map/UpgradeRestaurantButton.h"

using namespace Panterra::GameData;
using Panterra::Controller::MenuController;
using VeloraModule::Utility::JsonHelper;

namespace {

// The country as the game loads it: the packed text through the real MenuController.
class NewYork : public ::testing::Test {
protected:
    // googletest calls this once before the suite's first test. The world and its menu are locals
    // here, so the tables are copied to the heap at the end, and the tests read the copies after
    // both are gone.
    static void SetUpTestSuite() {
        Engine::TestWorld world;
        // The player is put in place before the menu starts loading and is dropped again at the
        // end of the setup, so later tests run without one.
        Panterra::UserData::MainPlayerData::currentPlayer = std::make_shared<Panterra::UserData::MainPlayerData>(
            Panterra::UserData::MainPlayerData::Register("content_test", UserDefault{}));
        Panterra::DataHelper::FirebaseHandler::isDataFetch = true;  // no server values: the assets stand
        auto* menu = Engine::GameObject::Create("Menu")->AddComponent<MenuController>();
        menu->InitializeDataLevel();
        // Runs the world until the menu reports its data, with 5 as the limit. A failed ASSERT
        // returns from this function at once, so the three pointers below then stay null.
        ASSERT_TRUE(world.RunUntil([&] { return menu->IsDataLoaded(); }, 5));
        EXPECT_FALSE(Engine::LogSink::Contains(Engine::LogLevel::Error, ""));
        restaurants = new std::vector<RestaurantData>(menu->restaurantDatas);
        orders = new CustomerOrderData(menu->foodByOrderData);
        tooltips = new std::vector<int>(menu->tooltipLevel);
        Panterra::UserData::MainPlayerData::currentPlayer.reset();
    }
    // Frees the copies made in SetUpTestSuite. Deleting a null pointer does nothing, so this also
    // holds when the setup stopped before the copies were made.
    static void TearDownTestSuite() {
        delete restaurants;
        delete orders;
        delete tooltips;
    }

    // Finds a truck by its type name. The reference points into the suite's copy and stays valid
    // until TearDownTestSuite. An unknown name throws, so a misspelt type ends the test instead of
    // reading past the list.
    static const RestaurantData& R(const std::string& type) {
        for (const auto& r : *restaurants)
            if (r.type == type) return r;
        throw std::runtime_error("no restaurant " + type);
    }
    // Level numbers run on across the trucks, so the number alone finds the row. The search goes
    // by the row's own number and not by its index.
    static const LevelData& Level(int level) {
        for (const auto& r : *restaurants)
            for (const auto& l : r.levels)
                if (l.level == level) return l;
        throw std::runtime_error("no level " + std::to_string(level));
    }
    // Goes by the truck's range, both ends included, where Level goes by the rows. With the ranges
    // checked below, 31 gives BurgerTruck and 32 gives BreakfastDinnerTruck.
    static const RestaurantData& RestaurantOf(int level) {
        for (const auto& r : *restaurants)
            if (r.startLevel <= level && level <= r.endLevel) return r;
        throw std::runtime_error("no restaurant holds level " + std::to_string(level));
    }
    // Returns the first match, which is the only one as long as dish ids are not reused between
    // trucks; DishesAreBuiltFromTheirTrucksFoodsOnABase checks that.
    static const ProductData& Product(int id) {
        for (const auto& r : *restaurants)
            for (const auto& p : r.productData)
                if (p.id == id) return p;
        throw std::runtime_error("no product " + std::to_string(id));
    }
    // The whole dish in building order: the static chain first, then the dynamic one. Callers
    // compare this vector with exact chains and with picture layers, so the order matters.
    static std::vector<std::string> Foods(const ProductData& p) {
        auto out = p.staticChain;
        out.insert(out.end(), p.dynamicChain.begin(), p.dynamicChain.end());
        return out;
    }
    // The foods in play at a level (the whole restaurant's range is revealed).
    static std::set<std::string> FoodsAt(int level) {
        // Only the truck that owns the level is looked at. At level 32 the set starts again with
        // BreakfastDinnerTruck's foods, and nothing from the first two trucks is in it.
        std::set<std::string> out;
        for (const auto& f : RestaurantOf(level).foodData)
            if (f.levelUnlock <= level) out.insert(f.type);
        return out;
    }
    // A dish is in play only once its last food is unlocked. A dish of another truck gives false,
    // because FoodsAt knows only the foods of the level's own truck.
    static bool ProductInPlay(const ProductData& p, int level) {
        auto foods = FoodsAt(level);
        for (const auto& f : Foods(p))
            if (!foods.count(f)) return false;
        return true;
    }
    // The bounds check comes first because a tier may have fewer missions than the place asked
    // for: a tier with two missions has nothing in place 2.
    static std::string Kind(const LevelMission& m, std::size_t index) {
        return index < m.mission.size() ? m.mission[index].key : "";
    }
    // The first level whose tier shows that mission in that place, or 0.
    static int FirstLevelWith(std::size_t place, const std::string& kind) {
        // Covers the whole road, levels 1 to 110, and a match in any tier of a level counts. The 0
        // for "nowhere" matters to callers: a check such as "not 14" passes when the kind never
        // appears, while "at least 1" or "greater than 2" also demands that it does.
        for (int level = 1; level <= 110; ++level)
            for (const auto& m : Level(level).levelMission)
                if (Kind(m, place) == kind) return level;
        return 0;
    }

    // Static because googletest builds a new fixture object for each test, while the content is
    // loaded once for the suite. The tests share these copies and only read them, so their order
    // does not matter.
    static inline std::vector<RestaurantData>* restaurants = nullptr;
    static inline CustomerOrderData* orders = nullptr;
    static inline std::vector<int>* tooltips = nullptr;
};

}  // namespace

// This needs no loaded menu, so it is a plain TEST. googletest does not let TEST and TEST_F share
// a suite name, hence a name other than the fixture's.
TEST(NewYorkAssets, TheSharedTablesLoad) {
    Engine::TestWorld world;
    auto rewards = VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>(
        MenuController::kRewardUnlockLevelAsset);
    auto rows = JsonHelper::TryFromJson<RewardUnlockMapLevelData>(JsonHelper::FixJson(rewards.data));
    ASSERT_TRUE(rows);
    // The order is part of the contract: the bridge test below reads rows 0 to 3 by index as
    // AvoidBurn, DoubleCoin, InstantCook and Helper. Rows after the fifth may name any booster but
    // must pass the other checks in the loop.
    const std::vector<std::string> firstFive{"AvoidBurn", "DoubleCoin", "InstantCook", "Helper", "Lollipop"};
    // Without this a short table would pass, since the loop compares only the rows that exist.
    ASSERT_GE(rows->size(), firstFive.size());
    std::set<int> ids;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const auto& row = (*rows)[i];
        if (i < firstFive.size()) {
            EXPECT_EQ(row.type, firstFive[i]);
        }
        EXPECT_TRUE(Engine::EnumParse<EBooster>(row.type)) << row.type;
        // insert reports false for an id already in the set, so a repeated id fails on its second
        // row.
        EXPECT_TRUE(ids.insert(row.id).second);
        EXPECT_GT(row.number, 0);
        // The after-win chain stops on these next levels before the character is given.
        for (int bad : {2, 3, 8, 13}) EXPECT_NE(row.levelUnlock, bad);
    }
    EXPECT_FALSE(Engine::LogSink::Contains(Engine::LogLevel::Error, ""));
}

TEST_F(NewYork, FourTrucksCoverTheRoadInOrder) {
    // Id, type, first level and last level. The ranges join without a gap: 10, 21, 39 and 40
    // levels make the road's 110.
    const std::vector<std::tuple<int, std::string, int, int>> trucks{{1, "DonutTruck", 1, 10},
                                                                     {2, "BurgerTruck", 11, 31},
                                                                     {3, "BreakfastDinnerTruck", 32, 70},
                                                                     {4, "SteakGrillTruck", 71, 110}};
    // Fatal, because the loop uses the same index for both lists.
    ASSERT_EQ(restaurants->size(), trucks.size());
    for (std::size_t i = 0; i < trucks.size(); ++i) {
        const auto& [id, type, first, last] = trucks[i];
        const auto& r = (*restaurants)[i];
        SCOPED_TRACE(type);
        EXPECT_EQ(r.id, id);
        EXPECT_EQ(r.type, type);
        EXPECT_EQ(r.startLevel, first);
        EXPECT_EQ(r.endLevel, last);
        // Both ends count, so BurgerTruck needs 31 - 11 + 1 = 21 rows. Together with the next loop
        // this fixes row k as level first + k, with no level missing, doubled or out of order.
        ASSERT_EQ(r.levels.size(), static_cast<std::size_t>(last - first + 1));
        for (std::size_t k = 0; k < r.levels.size(); ++k) EXPECT_EQ(r.levels[k].level, first + static_cast<int>(k));
        EXPECT_GT(r.coinPerLike, 0);
        EXPECT_GT(r.coinPerDish, 0);
        // Rewards are told apart by position: a booster of any kind, then diamonds, then infinite
        // lives. The size must hold before the three are read by index.
        ASSERT_EQ(r.rewardRestaurant.size(), 3u);
        EXPECT_TRUE(Engine::EnumParse<EBooster>(r.rewardRestaurant[0].key));
        EXPECT_EQ(r.rewardRestaurant[1].key, "Diamond");
        EXPECT_EQ(r.rewardRestaurant[2].key, "InfinityLive");
        // A shift lies inside its truck's levels and spans at least two of them, as the minimum
        // must be below the maximum. A truck without shifts passes.
        for (const auto& s : r.shiftLevelRange) {
            EXPECT_LE(first, s.minLevel);
            EXPECT_LT(s.minLevel, s.maxLevel);
            EXPECT_LE(s.maxLevel, last);
        }
    }
    EXPECT_EQ(*tooltips, (std::vector<int>{5, 12, 30}));
}

TEST_F(NewYork, ItemsCarryTheirTrucksValuesAndThreeUpgradeSteps) {
    // First and last EFood value of each truck, both included. The blocks follow one another from
    // 1 to 32, so a new food in the middle of the enum moves the ranges behind it. The machine
    // table works the same way with EMachine, from 2 to 24.
    const std::map<std::string, std::pair<int, int>> foodRange{{"DonutTruck", {1, 6}},
                                                               {"BurgerTruck", {7, 15}},
                                                               {"BreakfastDinnerTruck", {16, 23}},
                                                               {"SteakGrillTruck", {24, 32}}};
    const std::map<std::string, std::pair<int, int>> machineRange{{"DonutTruck", {2, 4}},
                                                                  {"BurgerTruck", {5, 10}},
                                                                  {"BreakfastDinnerTruck", {11, 17}},
                                                                  {"SteakGrillTruck", {18, 24}}};
    for (const auto& r : *restaurants) {
        SCOPED_TRACE(r.type);
        std::set<int> foods, machines;
        for (const auto& f : r.foodData) {
            auto value = Engine::EnumParse<EFood>(f.type);
            ASSERT_TRUE(value) << f.type;
            foods.insert(static_cast<int>(*value));
            // Ties the row's number to its name: the id must be the enum value that the type
            // parses to. The order picture test later compares sprite ids with these ids.
            EXPECT_EQ(f.id, static_cast<int>(*value));
            EXPECT_EQ(f.upgrade.size(), 3u) << f.type;
            EXPECT_GE(f.levelUnlock, r.startLevel);
            EXPECT_LE(f.levelUnlock, r.endLevel);
            // Starts at 1 because each step is compared with the one before it. Equal profits fail
            // too, so each upgrade must raise the profit.
            for (std::size_t k = 1; k < f.upgrade.size(); ++k) EXPECT_GT(f.upgrade[k].profit, f.upgrade[k - 1].profit);
        }
        for (const auto& m : r.machineData) {
            auto value = Engine::EnumParse<EMachine>(m.type);
            ASSERT_TRUE(value) << m.type;
            EXPECT_NE(*value, EMachine::RecycleBin);  // the level appends the bin itself
            machines.insert(static_cast<int>(*value));
            EXPECT_EQ(m.upgrade.size(), 3u) << m.type;
            for (const auto& u : m.upgrade) EXPECT_GE(u.slot, 1);
        }
        auto [f0, f1] = foodRange.at(r.type);
        auto [m0, m1] = machineRange.at(r.type);
        // The wanted sets are built from the ranges and compared whole, which catches a missing
        // item as well as one that belongs to another truck.
        std::set<int> wantFoods, wantMachines;
        for (int v = f0; v <= f1; ++v) wantFoods.insert(v);
        for (int v = m0; v <= m1; ++v) wantMachines.insert(v);
        EXPECT_EQ(foods, wantFoods);
        EXPECT_EQ(machines, wantMachines);
    }
    // The donut box shows two trays from the first level (the combo tutorial uses both).
    for (const auto& m : R("DonutTruck").machineData)
        if (m.type == "DonutBox") {
            EXPECT_GE(m.upgrade[0].slot, 2);
        }
}

TEST_F(NewYork, DishesAreBuiltFromTheirTrucksFoodsOnABase) {
    // Foods that only ever go on something else.
    const std::set<std::string> toppings{
        "ChocolateIcing", "StrawberryIcing", "AlmondSlice", "Sprinkles",         "Burgers",
        "Cheese",         "Mustard",         "Sausage",     "PancakeSyrup",      "Bacon",
        "BlueBerries",    "Fries",           "Greens",      "GrilledVegetables", "SoupVegetable"};
    // Declared outside the truck loop so that ids must be unique over the whole country, which
    // Product(id) depends on.
    std::set<int> ids;
    for (const auto& r : *restaurants) {
        SCOPED_TRACE(r.type);
        std::set<std::string> own;
        for (const auto& f : r.foodData) own.insert(f.type);
        for (const auto& p : r.productData) {
            EXPECT_TRUE(ids.insert(p.id).second) << "dish " << p.id << " twice";
            // Fatal, because the next line reads the first element. The base must come from the
            // static chain; a dynamic chain alone is not enough.
            ASSERT_FALSE(p.staticChain.empty());
            EXPECT_EQ(toppings.count(p.staticChain[0]), 0u) << "dish " << p.id << " starts with a topping";
            // A food from another truck would keep the dish out of play for good, since FoodsAt
            // lists only the foods of the level's own truck.
            for (const auto& f : Foods(p)) EXPECT_EQ(own.count(f), 1u) << "dish " << p.id << " names " << f;
            EXPECT_TRUE(p.type == "Food" || p.type == "Water") << p.type;
        }
    }
    // Dishes whose full chain is fixed. The comparison is exact and ordered: dish 3 must be Donut
    // and then ChocolateIcing, with nothing before, between or after.
    const std::map<int, std::vector<std::string>> fixed{{1, {"Donut"}},
                                                        {2, {"MilkShake"}},
                                                        {3, {"Donut", "ChocolateIcing"}},
                                                        {8, {"BurgerBuns", "Burgers"}},
                                                        {15, {"OrangeJuice"}},
                                                        {16, {"PancakeBatter"}},
                                                        {28, {"CheeseCake"}}};
    for (const auto& [id, chain] : fixed) EXPECT_EQ(Foods(Product(id)), chain) << id;
    // A looser check than the table above: the food must be somewhere in the dish, and its place
    // and the other foods are left open.
    auto holds = [&](int id, const std::string& food) {
        auto foods = Foods(Product(id));
        return std::find(foods.begin(), foods.end(), food) != foods.end();
    };
    EXPECT_TRUE(holds(5, "AlmondSlice"));
    EXPECT_TRUE(holds(9, "Sausage"));  // the chicken dish: vegetable, then chicken
    EXPECT_TRUE(holds(9, "Tomato"));
    EXPECT_TRUE(holds(10, "Mustard"));
    EXPECT_TRUE(holds(10, "Hotdog"));
    EXPECT_TRUE(holds(18, "PancakeSyrup"));
    EXPECT_TRUE(holds(29, "SoupVegetable"));
    // These four must be a single food each. The FreezeCombo test below asks for the same four ids
    // to be in play on its level.
    for (int single : {15, 16, 17, 22}) EXPECT_EQ(Foods(Product(single)).size(), 1u) << single;
}

// The place in a tier's mission list decides what is looked for: place 0 is asked for Customer or
// Time, place 1 for Coin or Like, and place 2 for the sub-goals Burn, Trash and Leave.
TEST_F(NewYork, TheTutorialsFindWhatTheyNeed) {
    // The first level: a customer level paying coins, with only the onboarding's three foods.
    EXPECT_EQ(Kind(Level(1).levelMission[0], 0), "Customer");
    EXPECT_EQ(Kind(Level(1).levelMission[0], 1), "Coin");
    EXPECT_EQ(FoodsAt(1), (std::set<std::string>{"Donut", "ChocolateIcing", "MilkShake"}));
    // Collected from the first attempt of the first tier, as a set, so repeated orders of a dish
    // count once. Dishes 1, 2 and 3 are Donut, MilkShake and Donut with ChocolateIcing, which use
    // just the three foods in play.
    std::set<int> firstDishes;
    for (const auto& o : Level(1).levelMission[0].attempt[0].foodOrder) firstDishes.insert(o.key);
    EXPECT_EQ(firstDishes, (std::set<int>{1, 2, 3}));

    // Looks through all trucks by food name. The -1 for an unknown food is no level, so the exact
    // comparisons below fail on it.
    auto unlockOf = [&](const std::string& type) {
        for (const auto& r : *restaurants)
            for (const auto& f : r.foodData)
                if (f.type == type) return f.levelUnlock;
        return -1;
    };
    // Each of these foods must unlock on the first level of its truck: 11, 32 and 71.
    EXPECT_EQ(unlockOf("Burgers"), 11);
    EXPECT_EQ(unlockOf("PancakeBatter"), 32);
    EXPECT_EQ(unlockOf("CheeseCake"), 71);
    EXPECT_TRUE(FoodsAt(71).count("CheeseCake"));

    // The like tutorial's scripted order is of donut dishes.
    const int firstLike = FirstLevelWith(1, "Like");
    // The lower bound rejects the 0 that means no Like mission was found; the upper one keeps it
    // within DonutTruck's levels, 1 to 10.
    EXPECT_GE(firstLike, 1);
    EXPECT_LE(firstLike, 10);
    // The pause tutorial on level 14 must not meet another tutorial due there first.
    EXPECT_NE(FirstLevelWith(0, "Time"), 14);
    EXPECT_NE(FirstLevelWith(1, "Like"), 14);
    for (const char* kind : {"Burn", "Trash", "Leave"}) EXPECT_NE(FirstLevelWith(2, kind), 14) << kind;
    // Equal sets mean that level 14 brings no new food. Both levels belong to BurgerTruck, so the
    // two sets come from the same food list.
    EXPECT_EQ(FoodsAt(14), FoodsAt(13));
    // The first time level is none of the levels with a fixed tutorial (combo on 2, onboarding on 1).
    EXPECT_GT(FirstLevelWith(0, "Time"), 2);
    // The first level with a time tier comes before the almond slice, and on another level.
    EXPECT_NE(FirstLevelWith(0, "Time"), unlockOf("AlmondSlice"));
    EXPECT_NE(firstLike, unlockOf("AlmondSlice"));

    // Coins of the first four levels pay the upgrade tutorial's fryer and box steps.
    int coins = 0;
    // Adds up the Coin goals of the first tier only, for levels 1 to 4.
    for (int level = 1; level <= 4; ++level)
        for (const auto& m : Level(level).levelMission[0].mission)
            if (m.key == "Coin") coins += m.value;
    int prices = 0;
    // Index 1 is the first step above the starting state at index 0, so this is the price of
    // upgrading the fryer and the box once each. Raising either price or lowering an early coin
    // goal can break the balance.
    for (const auto& m : R("DonutTruck").machineData)
        if (m.type == "DonutFryer" || m.type == "DonutBox") prices += m.upgrade[1].price;
    EXPECT_GE(coins, prices);
}

TEST(NewYorkAssets, TheBridgeHoldsAPicturePerMissionBoosterAndCountryAndTheBoosterTable) {
    Engine::TestWorld world;
    auto* go = Engine::Instantiate(Engine::Prefab{"prefabs/BridgeDataHandle"});
    ASSERT_NE(go, nullptr);
    // The object is never registered by this test, so finding it through the locator shows that
    // creating the prefab is enough. The next check makes sure it is this instance and not another
    // one.
    auto* bridge = ServiceLocator::Instance().Resolve<BridgeDataHandle>();
    ASSERT_EQ(bridge, go->GetComponent<BridgeDataHandle>());
    EXPECT_EQ(bridge->spriteMission.data.size(), Engine::EnumEntries<EMission>().size());
    EXPECT_EQ(bridge->spriteBooster.data.size(), Engine::EnumEntries<EBooster>().size());
    // Collected in a set, so a country listed twice cannot make up for one left out. The mission
    // and booster lists above are compared by count alone.
    std::set<ECountry> countries;
    for (const auto& c : bridge->countrySpriteData.data) {
        EXPECT_FALSE(c.sprite.empty());
        countries.insert(c.country);
    }
    EXPECT_EQ(countries.size(), Engine::EnumEntries<ECountry>().size());

    auto table = JsonHelper::TryFromJson<BoosterBase>(JsonHelper::FixJson(bridge->boosterData.data));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 11u);
    std::map<std::string, int> unlock;
    for (const auto& row : *table) {
        auto value = Engine::EnumParse<EBooster>(row.boosterType);
        ASSERT_TRUE(value) << row.boosterType;
        // The table's id must be the enum value of the booster it names, so the two cannot drift
        // apart when the enum changes.
        EXPECT_EQ(row.id, static_cast<int>(*value));
        EXPECT_FALSE(row.description.empty());
        // emplace refuses a name that is already there, so a second row for a booster fails here
        // and does not replace the first unlock level.
        EXPECT_TRUE(unlock.emplace(row.boosterType, row.levelUnlock).second) << row.boosterType << " twice";
    }
    // The pre-level gift tutorials show on the level the map character gives the booster.
    auto rewards = JsonHelper::FromJson<RewardUnlockMapLevelData>(
        JsonHelper::FixJson(VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>(
                                MenuController::kRewardUnlockLevelAsset)
                                .data));
    // Rows 0 to 3 are read by index next. Which booster stands in which row is checked by
    // TheSharedTablesLoad.
    ASSERT_GE(rewards.size(), 4u);
    // The first two boosters may unlock earlier than the level of their gift, but not later.
    // InstantCook and Helper must match their gift level exactly.
    EXPECT_LE(unlock["AvoidBurn"], rewards[0].levelUnlock);
    EXPECT_LE(unlock["DoubleCoin"], rewards[1].levelUnlock);
    EXPECT_EQ(unlock["InstantCook"], rewards[2].levelUnlock);
    EXPECT_EQ(unlock["Helper"], rewards[3].levelUnlock);
    EXPECT_LE(unlock["AvoidBurn"], 13);  // the buy-booster tutorial gives it away after level 12

    auto packs = Engine::ParseJson(
        VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>("data/BoosterIAPData").data,
        "BoosterIAPData");
    // A set, as a booster may come in several packs. Each of the six below needs at least one;
    // packs for other boosters are allowed.
    std::set<std::string> sold;
    for (const auto& p : packs) {
        EXPECT_GT(p.at("amount").get<int>(), 0);
        EXPECT_GT(p.at("cost").get<int>(), 0);
        sold.insert(p.at("type").get<std::string>());
    }
    for (const char* b : {"AvoidBurn", "DoubleCoin", "FreezeCombo", "InstantCook", "Helper", "Lollipop"})
        EXPECT_TRUE(sold.count(b)) << b;
    Engine::Destroy(go);
}

// The unlock level is read from the booster table and not written here, so moving the booster runs
// the same conditions against its new level.
TEST_F(NewYork, FreezeComboUnlocksOnABreakfastLevelWithTheFreezeTutorialsDishes) {
    // The world of SetUpTestSuite ended with that function, so a test that loads assets or creates
    // objects opens its own.
    Engine::TestWorld world;
    auto table = JsonHelper::FromJson<BoosterBase>(JsonHelper::FixJson(
        VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>("data/BoosterTable").data));
    auto freeze =
        std::find_if(table.begin(), table.end(), [](const BoosterBase& b) { return b.boosterType == "FreezeCombo"; });
    // Must stop here when the row is missing, because the end iterator cannot be read.
    ASSERT_NE(freeze, table.end());
    const int level = freeze->levelUnlock;
    EXPECT_EQ(RestaurantOf(level).type, "BreakfastDinnerTruck");
    for (int id : {15, 16, 17, 22}) EXPECT_TRUE(ProductInPlay(Product(id), level)) << id;
    // No earlier in-level tutorial is due there: no new food and no sub-goal.
    EXPECT_EQ(FoodsAt(level), FoodsAt(level - 1));
    // Exactly two missions in each tier leave place 2, where the sub-goals stand, empty.
    for (const auto& m : Level(level).levelMission) EXPECT_EQ(m.mission.size(), 2u);
}

// The level's own assets for every truck: pause pictures, the upgrade board and its item pictures, the
// level's sounds, and an order picture for every dish a customer can ask for.
TEST_F(NewYork, EveryTruckHasItsPausePicturesUpgradeBoardAndOrderPictures) {
    Engine::TestWorld world;
    // The scene is read as plain JSON and its objects are not created, so the checks see the
    // authored fields themselves.
    const Engine::Json& gameplay = Engine::Assets::LoadJson("scenes/gameplay");
    // Gives the first component of that type in the scene's object list, or null. The pointer
    // leads into the gameplay JSON, so it is good only as long as that is.
    auto component = [&](const char* type) -> const Engine::Json* {
        for (const auto& object : gameplay.at("objects")) {
            if (!object.contains("components")) continue;
            for (const auto& c : object.at("components"))
                if (c.value("type", "") == type) return &c;
        }
        return nullptr;
    };
    const Engine::Json* spawner = component("CustomerController");
    const Engine::Json* level = component("GameplayController");
    ASSERT_TRUE(spawner && level);

    // Order pictures by product: one each, its layers the dish's foods, base first.
    std::map<int, std::vector<std::string>> pictures;
    // The spawner's list is the starting point: each key in it is loaded as an asset of its own,
    // and the product id on its OrderImageController says which dish it shows.
    for (const auto& key : spawner->at("fields").at("foodCustomerOrders")) {
        const Engine::Json& picture = Engine::Assets::LoadJson(key.get<std::string>());
        for (const auto& c : picture.value("components", Engine::Json::array())) {
            if (c.value("type", "") != "OrderImageController") continue;
            const int id = c.at("fields").at("productID").get<int>();
            std::vector<std::string> layers;
            // Only direct children are searched, in their order in the file. That order becomes
            // the layer order compared with Foods further down, so moving a child in the asset can
            // fail the test.
            for (const auto& child : picture.value("children", Engine::Json::array()))
                for (const auto& layer : child.value("components", Engine::Json::array()))
                    if (layer.value("type", "") == "OrderImage") layers.push_back(layer.at("fields").at("foodType"));
            EXPECT_TRUE(pictures.emplace(id, layers).second) << "two pictures of dish " << id;
        }
    }
    for (const auto& r : *restaurants) {
        SCOPED_TRACE(r.type);
        for (const auto& p : r.productData) {
            // The search runs from dishes to pictures: a dish without a picture fails, while a
            // picture for an id no truck has is not reported.
            auto it = pictures.find(p.id);
            ASSERT_NE(it, pictures.end()) << "dish " << p.id << " has no order picture";
            // Layers must equal the food chain in order: for dish 3 that is Donut first and
            // ChocolateIcing on top.
            EXPECT_EQ(it->second, Foods(p)) << "dish " << p.id;
        }

        auto deco = VeloraModule::DataStorage::LoadDataAsset<PauseDecoSprites>("addressables/" + r.type + "_PauseDeco");
        EXPECT_EQ(deco.pauseDecos.size(), 2u);

        const Engine::Json& board = Engine::Assets::LoadJson("upgrade/Upgrade_" + r.type);
        bool controlled = false;
        for (const auto& c : board.value("components", Engine::Json::array()))
            controlled = controlled || c.value("type", "") == "RestaurantUpgradeController";
        EXPECT_TRUE(controlled) << "the board has no RestaurantUpgradeController";
        // Builds the asset name from the truck and the kind, such as
        // upgrade/DonutTruckFoodUpgradeSprite. Entries with empty data are left out, so an item
        // that has an entry but no picture shows up as missing in the comparison below.
        auto ids = [](const char* kind, const std::string& type) {
            std::set<int> out;
            for (const auto& e : VeloraModule::DataStorage::LoadDataAsset<IdentifiSpriteData>("upgrade/" + type + kind +
                                                                                              "UpgradeSprite")
                                     .data)
                if (!e.data.empty()) out.insert(e.id);
            return out;
        };
        std::set<int> foods, machines;
        for (const auto& f : r.foodData) foods.insert(f.id);
        for (const auto& m : r.machineData) machines.insert(m.id);
        // Whole sets again: an item without a picture fails, and so does a picture for an item the
        // truck does not have.
        EXPECT_EQ(ids("Food", r.type), foods);
        EXPECT_EQ(ids("Machine", r.type), machines);
    }

    // The level's sound set plays music and holds the six combo sounds the level names.
    const Engine::Json& fields = level->at("fields");
    // The key comes from the level's own field, so this checks the sound set that the scene names
    // and not a fixed one.
    const Engine::Json& sounds = Engine::Assets::LoadJson(fields.at("soundGameplay").get<std::string>());
    EXPECT_FALSE(sounds.at("backGroundMusics").empty());
    std::set<std::string> effects;
    for (const auto& e : sounds.at("soundEffects")) effects.insert(e.at("name"));
    const Engine::Json& setting = fields.at("gameplaySetting");
    // Two steps for each sound: the level's setting must have the entry, and the name in it must
    // be among the sound set's effects. A sound renamed on one side only fails the second step.
    for (const char* combo : {"combogive", "combo0", "combo1", "combo2", "combo3", "comboFinish"}) {
        ASSERT_TRUE(setting.contains(combo)) << combo;
        EXPECT_TRUE(effects.count(setting.at(combo).at("name").get<std::string>())) << combo;
    }
}

// ---- the road ----------------------------------------------------------------------------------------

namespace {

// Whether the window has a picture for the name: a real one under sprites/, or a placeholder rule.
bool PictureExists(const std::string& name) {
    // Loaded on the first call and kept for the later ones. A name is looked up as a file, then as
    // a listed placeholder, then against the rules, where regex_match must cover the whole name
    // and not just a part.
    static const Engine::Json art = Engine::Assets::LoadJson("art/placeholders");
    if (Engine::Assets::Exists("sprites/" + name + ".png") || art["pictures"].contains(name)) return true;
    for (const auto& rule : art["rules"])
        if (std::regex_match(name, std::regex(rule["match"].get<std::string>()))) return true;
    return false;
}

// Every rule the road relies on that `road` breaks, one line each (none: the road is sound).
std::vector<std::string> RoadProblems(CountryMenu& road, const std::vector<RestaurantData>& restaurants) {
    std::vector<std::string> problems;
    auto say = [&](std::string line) { problems.push_back(std::move(line)); };
    LevelButtonContainer* container = road.levelButtonContainer.Get();
    if (!container) return {"the road has no level container"};
    const auto& buttons = container->mapLevelButton;
    std::map<int, int> count;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const MapLevelHandle* b = buttons[i].Get();
        // An empty element is reported and skipped before anything is read from it. It adds
        // nothing to the count, so a level left without a button is reported again below.
        if (!b) {
            say("element " + std::to_string(i) + " holds no button");
            continue;
        }
        ++count[b->level];
        // Position and level are tied: element i holds level i + 1, so element 11 is level 12.
        if (b->level != static_cast<int>(i) + 1)
            say("element " + std::to_string(i) + " holds level " + std::to_string(b->level) + ", not " +
                std::to_string(i + 1));
        // The owner is the truck whose rows hold the level. If no truck has it, the pointer stays
        // null and the name comparison is skipped.
        const RestaurantData* owner = nullptr;
        for (const auto& r : restaurants)
            for (const auto& l : r.levels)
                if (l.level == b->level) owner = &r;
        if (owner && owner->type != Engine::EnumName(b->restaurant))
            say("level " + std::to_string(b->level) + "'s button names " +
                std::string(Engine::EnumName(b->restaurant)) + "; the game data put the level in " + owner->type);
    }
    for (const auto& r : restaurants) {
        // Indexing the map creates a 0 for a level that no button carried, so a missing button is
        // reported as 0 and a doubled one as 2.
        for (const auto& l : r.levels)
            if (count[l.level] != 1)
                say("level " + std::to_string(l.level) + " of " + r.type + " has " + std::to_string(count[l.level]) +
                    " buttons, not one");
        const bool imaged = std::any_of(container->shiftBonusImages.begin(), container->shiftBonusImages.end(),
                                        [&](const auto& e) { return Engine::EnumName(e.restaurant) == r.type; });
        if (!imaged) say("no shiftBonusImages entry for " + r.type);
        // The list may hold empty references, so each one is tested before its restaurant is read.
        const bool upgrade = std::any_of(road.upgradeRestaurantButtons.begin(), road.upgradeRestaurantButtons.end(),
                                         [&](const auto& u) { return u && Engine::EnumName(u->restaurant) == r.type; });
        if (!upgrade) say("no upgrade button for " + r.type);
        // Both ends count as part of the range, and a range of one level passes. For DonutTruck,
        // with levels 1 to 10, a range of 5-11 would be reported.
        for (const auto& range : r.shiftLevelRange)
            if (range.minLevel < r.startLevel || range.maxLevel > r.endLevel || range.minLevel > range.maxLevel)
                say(r.type + "'s shift range " + std::to_string(range.minLevel) + "-" + std::to_string(range.maxLevel) +
                    " leaves its levels " + std::to_string(r.startLevel) + "-" + std::to_string(r.endLevel));
    }
    const ScrollViewLayout* layout = road.scrollViewLayout.Get();
    if (!layout || layout->followScroll.size() < 3)
        say("the road's scroll view has fewer than three followers (the third holds the cupcake shop)");
    if (!road.cupcakeShopButton) say("the road has no cupcake shop");
    if (!road.characterEndMap) say("the road has no character at its end");
    if (!container->unlockObject) say("the road has no current-level marker");
    if (!container->avatar) say("the road has no avatar");
    // A set, so a picture used in many places is looked up and reported once. It joins the badges,
    // the shift and bonus pictures and the sprites of the images under the road; an image that
    // names no sprite is left out.
    std::set<std::string> pictures(container->badgeSprite.begin(), container->badgeSprite.end());
    for (const auto& e : container->shiftBonusImages) pictures.insert({e.shiftSprite, e.bonusSprite});
    for (auto* image : road.gameObject().GetComponentsInChildren<Engine::Image>(true))
        if (!image->sprite.empty()) pictures.insert(image->sprite);
    for (const auto& p : pictures)
        if (!PictureExists(p)) say("the picture '" + p + "' has neither a sprite nor a placeholder rule");
    return problems;
}

// Each line ends with a newline, the last one too, which is why the expected texts below end with
// one. Comparing the joined text makes a failing test print all the problems together.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST_F(NewYork, TheRoadTemplateHoldsOneButtonPerLevelAndEverythingTheRoadUses) {
    Engine::TestWorld world;
    // The template is really created here, since RoadProblems follows references between live
    // components and searches the object's children.
    auto* object = Engine::Instantiate(Engine::Prefab{"prefabs/map/NewYorkRoad"});
    ASSERT_NE(object, nullptr);
    auto* road = object->GetComponent<CountryMenu>();
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(Lines(RoadProblems(*road, *restaurants)), "");
    EXPECT_EQ(road->levelButtonContainer->mapLevelButton.size(), 110u);
    // Each button in its own slot, left to right along the road.
    float x = -1e9f;
    // Starts far to the left so that the first slot passes. Each slot must lie strictly to the
    // right of the one before, so two slots at the same x fail as well.
    for (auto& b : road->levelButtonContainer->mapLevelButton) {
        // The slot is the button's parent. Having exactly one child means no two buttons share it,
        // and the position compared is the slot's, not the button's.
        Engine::Transform* slot = b->transform().parent();
        ASSERT_EQ(slot->childCount(), 1) << b->level;
        EXPECT_GT(slot->position().x, x) << b->level;
        x = slot->position().x;
    }
}

// Tests the checker itself. Each case breaks one thing and expects exactly one line, which shows
// both that the rule is noticed and that no other rule reports the same damage.
TEST_F(NewYork, TheRoadCheckNamesEachBrokenRuleOnOneLine) {
    Engine::TestWorld world;
    struct Case {
        const char* what;
        std::function<void(CountryMenu&)> breakIt;
        std::string line;
    };
    // The second case uses element 11, which is level 12 and so belongs to BurgerTruck. The third
    // expects SteakGrillTruck's shift picture to be the last entry in the template, so reordering
    // that list changes the expected line.
    const std::vector<Case> cases{
        {"a missing button",
         [](CountryMenu& r) {
             // It has to be the last button. Taking one from the middle would move the later
             // buttons down one place, and each of them would add a line about its position.
             auto& b = r.levelButtonContainer->mapLevelButton;
             b.pop_back();
         },
         "level 110 of SteakGrillTruck has 0 buttons, not one\n"},
        {"a button of the wrong restaurant",
         [](CountryMenu& r) { r.levelButtonContainer->mapLevelButton[11]->restaurant = ERestaurant::DonutTruck; },
         "level 12's button names DonutTruck; the game data put the level in BurgerTruck\n"},
        {"a missing shift picture", [](CountryMenu& r) { r.levelButtonContainer->shiftBonusImages.pop_back(); },
         "no shiftBonusImages entry for SteakGrillTruck\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new road for each case, so the damage does not add up. Roads from earlier cases do no
        // harm, as RoadProblems looks only at the road it is given.
        auto* road = Engine::Instantiate(Engine::Prefab{"prefabs/map/NewYorkRoad"})->GetComponent<CountryMenu>();
        c.breakIt(*road);
        EXPECT_EQ(Lines(RoadProblems(*road, *restaurants)), c.line);
    }
}
