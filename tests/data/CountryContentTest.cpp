// The authored content of every shipped country, table-driven: the packed text is what the sheet writes,
// and the game-data rules that the level, the road and the upgrades rely on hold in every restaurant.
// New York's tutorial-bound rows and its road stay in NewYorkContentTest; the rules every country shares
// are here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/CompressData.h"
#include "data/MenuController.h"
#include "data/gamedata/CountryData.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/EBooster.h"
#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "data/gamedata/EMission.h"
#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/GameDataPack.h"
#include "data/gamedata/IdentifiSpriteData.h"
#include "data/gamedata/LevelRowWriter.h"
#include "engine/assets/Assets.h"
#include "engine/base/Enum.h"
#include "engine/base/Json.h"
#include "engine/testing/TestWorld.h"
#include "level/records/CustomerOrderData.h"

using namespace Panterra::GameData;
using Panterra::Controller::MenuController;

namespace {

// What one restaurant must look like: its ERestaurant name and value, and its first and last
// level, both inclusive.
struct Restaurant {
    std::string type;
    int id, first, last;
};

// One country's expectations. The id pairs are inclusive at both ends, and the item test demands
// that the country fill its block completely, so adding a food or machine means widening the pair
// here as well.
struct CountryCase {
    std::string country, sheet;
    std::vector<Restaurant> restaurants;
    std::pair<int, int> foodIds, machineIds;     // the country's block of EFood and EMachine values
    std::map<std::string, std::string> sisters;  // machines that follow another's upgrades -> their leader
};

// The table behind both the parameterised tests and the product-id test, so a new row brings its
// country under all of them. Ids run on from one country to the next (restaurant 4 to 5, food 32
// to 33, machine 24 to 25), while level numbers start again at 1.
const std::vector<CountryCase>& Countries() {
    static const std::vector<CountryCase> cases{
        {"NewYork",
         "NewYorkTrucks",
         {{"DonutTruck", 1, 1, 10},
          {"BurgerTruck", 2, 11, 31},
          {"BreakfastDinnerTruck", 3, 32, 70},
          {"SteakGrillTruck", 4, 71, 110}},
         {1, 32},
         {2, 24},
         {}},
        {"Paris",
         "ParisRestaurants",
         {{"PatisserieTruck", 5, 1, 40}, {"Cafe", 6, 41, 80}, {"FineDining", 7, 81, 120}},
         {33, 59},
         {25, 43},
         {{"MacaroonOvenPink", "MacaroonOvenBlue"}, {"MacaroonOvenGreen", "MacaroonOvenBlue"}}},
    };
    return cases;
}

// Lists a dish's foods with the static chain first and the dynamic chain after it. The order
// matters to the picture test, which compares this list with the picture's layers one by one.
std::vector<std::string> Foods(const ProductData& p) {
    auto out = p.staticChain;
    out.insert(out.end(), p.dynamicChain.begin(), p.dynamicChain.end());
    return out;
}

// A product's unlock: the level from which each of its foods is in play.
int ProductUnlock(const RestaurantData& r, const ProductData& p) {
    // The latest unlock wins, since a dish can't be made until its last food is there: foods
    // unlocked at levels 1, 6 and 4 give 6. A food that the restaurant doesn't have gives 1 << 30,
    // about a billion, so the callers' comparison with a level fails instead of passing unnoticed.
    int level = 0;
    for (const auto& name : Foods(p)) {
        auto f = std::find_if(r.foodData.begin(), r.foodData.end(), [&](const FoodData& d) { return d.type == name; });
        if (f == r.foodData.end()) return 1 << 30;
        level = std::max(level, f->levelUnlock);
    }
    return level;
}

// The goal's key at position i, or "" when the tier has fewer goals. A missing goal then fails the
// comparison in the test instead of reading past the end.
std::string Kind(const LevelMission& m, std::size_t i) { return i < m.mission.size() ? m.mission[i].key : ""; }

// Runs each of its tests once per row of Countries(), with a fresh test world for every run.
class CountryContent : public ::testing::TestWithParam<CountryCase> {
protected:
    Engine::TestWorld world;
    // Reads the restaurants through the game's own reader. The emptiness check matters because the
    // tests loop over the result, and a loop over nothing would pass without checking a thing.
    std::vector<RestaurantData> Load() {
        auto out = MenuController::ReadShippedRestaurants(GetParam().country);
        EXPECT_FALSE(out.empty()) << GetParam().country;
        return out;
    }
};

}  // namespace

TEST_P(CountryContent, ThePackedTextIsWhatTheSheetWrites) {
    const auto& c = GetParam();
    const std::string sheetKey = "gamedata/source/" + c.sheet + ".json";
    const std::string readableKey = "gamedata/source/" + c.country + "Data.json";
    const std::string packedKey = "gamedata/" + c.country + "Data.txt";
    auto sheet = Engine::Assets::ReadText(sheetKey);
    auto readable = Engine::Assets::ReadText(readableKey);
    auto packed = Engine::Assets::ReadText(packedKey);
    // The optionals are dereferenced below, so a missing asset has to end the test here.
    ASSERT_TRUE(sheet && readable && packed);
    // The first link, from sheet to readable JSON, is compared as exact text, so even a change of
    // layout counts as out of date.
    EXPECT_EQ(WriteCountryRows(*sheet, sheetKey), *readable) << "run level_rows on the sheet again";
    // The second link, from readable to packed, is compared after parsing, so differences in
    // whitespace or key order alone don't matter.
    EXPECT_EQ(Engine::ParseJson(CompressData::UnCompress(*packed), packedKey),
              Engine::ParseJson(*readable, readableKey))
        << "run gamedata_pack on the readable JSON again";
    // Packs the data once more as the named type, to show that the packer accepts it; the output
    // itself is not compared. The customer orders below get the same treatment.
    EXPECT_NO_THROW(PackGameData(*readable, readableKey, "CountryData"));
    auto orders = Engine::Assets::ReadText("gamedata/" + c.country + "CustomerOrder");
    ASSERT_TRUE(orders);
    EXPECT_NO_THROW(PackGameData(*orders, c.country + "CustomerOrder", "CustomerOrderData"));
}

TEST_P(CountryContent, RestaurantsCoverTheRoadInOrderWithTheirRewardsAndShiftRanges) {
    const auto& c = GetParam();
    const auto restaurants = Load();
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(restaurants.size(), c.restaurants.size());
    for (std::size_t i = 0; i < restaurants.size(); ++i) {
        const auto& r = restaurants[i];
        const auto& want = c.restaurants[i];
        SCOPED_TRACE(want.type);
        EXPECT_EQ(r.type, want.type);  // matched exactly by every lookup (and the legacy repair: "Cafe")
        EXPECT_EQ(r.id, want.id);
        // The name and the number are stored separately in the data, so both are tied to the same
        // enum value.
        EXPECT_EQ(static_cast<int>(*Engine::EnumParse<ERestaurant>(r.type)), r.id);
        EXPECT_EQ(r.startLevel, want.first);
        EXPECT_EQ(r.endLevel, want.last);
        // Both ends count: BurgerTruck runs from 11 to 31 and needs 31 - 11 + 1 = 21 levels.
        // Together with the check of each number below, this rules out gaps, repeats and a wrong
        // order.
        ASSERT_EQ(r.levels.size(), static_cast<std::size_t>(want.last - want.first + 1));
        for (std::size_t k = 0; k < r.levels.size(); ++k) EXPECT_EQ(r.levels[k].level, want.first + int(k));
        // Rewards are told apart by position: a booster first, then "Diamond", then
        // "InfinityLive".
        ASSERT_EQ(r.rewardRestaurant.size(), 3u);
        EXPECT_TRUE(Engine::EnumParse<EBooster>(r.rewardRestaurant[0].key));
        EXPECT_EQ(r.rewardRestaurant[1].key, "Diamond");
        EXPECT_EQ(r.rewardRestaurant[2].key, "InfinityLive");
        EXPECT_GT(r.coinPerLike, 0);
        EXPECT_GT(r.coinPerDish, 0);
        // Ranges stay inside the restaurant, and the strict comparison in the middle means that
        // each spans at least two levels.
        for (const auto& s : r.shiftLevelRange) {
            EXPECT_LE(r.startLevel, s.minLevel);
            EXPECT_LT(s.minLevel, s.maxLevel);
            EXPECT_LE(s.maxLevel, r.endLevel);
        }
        // The first level: customers to serve and coins to earn.
        EXPECT_EQ(Kind(r.levels[0].levelMission[0], 0), "Customer");
        EXPECT_EQ(Kind(r.levels[0].levelMission[0], 1), "Coin");
        // Number 0 marks the bonus level. The level-rules test relies on it to tell that level
        // from the ordinary ones.
        EXPECT_EQ(r.bonusLevel.level, 0);
    }
}

TEST_P(CountryContent, ItemsHoldTheirCountrysValuesThreeStepsAndSistersTheirLeadersTable) {
    const auto& c = GetParam();
    // Kept across all of the country's restaurants, so an item used by two of them fails the
    // insert just as a repeat within one does.
    std::set<int> foods, machines;
    for (const auto& r : Load()) {
        SCOPED_TRACE(r.type);
        for (const auto& f : r.foodData) {
            auto value = Engine::EnumParse<EFood>(f.type);
            ASSERT_TRUE(value) << f.type;
            EXPECT_EQ(f.id, static_cast<int>(*value));
            EXPECT_TRUE(foods.insert(f.id).second) << f.type << " twice";
            ASSERT_EQ(f.upgrade.size(), 3u) << f.type;
            // An item must open within its own restaurant's levels; one opening later could not
            // come into play there.
            EXPECT_GE(f.levelUnlock, r.startLevel);
            EXPECT_LE(f.levelUnlock, r.endLevel);
            // Profit must rise strictly, so each upgrade step pays more than the one before.
            for (std::size_t k = 1; k < 3; ++k) EXPECT_GT(f.upgrade[k].profit, f.upgrade[k - 1].profit);
        }
        for (const auto& m : r.machineData) {
            auto value = Engine::EnumParse<EMachine>(m.type);
            ASSERT_TRUE(value) << m.type;
            EXPECT_NE(*value, EMachine::RecycleBin);  // the level appends the bin itself
            EXPECT_EQ(m.id, static_cast<int>(*value));
            EXPECT_TRUE(machines.insert(m.id).second) << m.type << " twice";
            ASSERT_EQ(m.upgrade.size(), 3u) << m.type;
            for (const auto& u : m.upgrade) EXPECT_GE(u.slot, 1);
            // Only sisters go further. The leader is then looked for in the same restaurant, so a
            // pair split between two restaurants fails.
            if (!c.sisters.count(m.type)) continue;
            const MachineData* leader = nullptr;
            for (const auto& other : r.machineData)
                if (other.type == c.sisters.at(m.type)) leader = &other;
            ASSERT_NE(leader, nullptr) << m.type << " has no leader";
            // Comparing the JSON text covers all the fields that are written out, not just slots,
            // so a change to the leader's table has to be made to its sisters too.
            EXPECT_EQ(Engine::ToJson(m.upgrade), Engine::ToJson(leader->upgrade)) << m.type;
        }
    }
    // Builds the full blocks from the inclusive pairs. Comparing whole sets catches a missing item
    // as well as a stray one: Paris must have exactly 27 foods, 33 to 59, and 19 machines, 25 to
    // 43.
    std::set<int> wantFoods, wantMachines;
    for (int v = c.foodIds.first; v <= c.foodIds.second; ++v) wantFoods.insert(v);
    for (int v = c.machineIds.first; v <= c.machineIds.second; ++v) wantMachines.insert(v);
    EXPECT_EQ(foods, wantFoods);
    EXPECT_EQ(machines, wantMachines);
}

TEST(CountryContentAll, ProductIdsAreUniqueAcrossCountriesAndEachDishIsItsRestaurantsOwn) {
    Engine::TestWorld world;
    // Declared outside the country loop, so the same dish number in two countries clashes. The set
    // of foods below is rebuilt for each restaurant, because a dish may only use foods of its own.
    std::set<int> ids;
    for (const auto& c : Countries()) {
        for (const auto& r : MenuController::ReadShippedRestaurants(c.country)) {
            SCOPED_TRACE(r.type);
            std::set<std::string> own;
            for (const auto& f : r.foodData) own.insert(f.type);
            for (const auto& p : r.productData) {
                EXPECT_TRUE(ids.insert(p.id).second) << "dish " << p.id << " in two places";
                // The static chain can't be empty, so a dish is not built from dynamic foods
                // alone.
                ASSERT_FALSE(p.staticChain.empty());
                EXPECT_TRUE(p.type == "Food" || p.type == "Water") << p.type;
                auto foods = Foods(p);
                for (const auto& f : foods) EXPECT_EQ(own.count(f), 1u) << "dish " << p.id << " names " << f;
                // Plain give trays match loosely: a food named twice could never be told apart.
                EXPECT_EQ(std::set<std::string>(foods.begin(), foods.end()).size(), foods.size()) << p.id;
            }
        }
    }
}

TEST_P(CountryContent, EveryLevelPlaysWithinTheLevelsRules) {
    for (const auto& r : Load()) {
        // Spreads the shift ranges into single level numbers, both ends included, for a quick
        // lookup per level below.
        std::set<int> shift;
        for (const auto& s : r.shiftLevelRange)
            for (int l = s.minLevel; l <= s.maxLevel; ++l) shift.insert(l);
        // Works out each dish's unlock once. The map also serves as the list of dishes that this
        // restaurant may order.
        std::map<int, int> unlockOf;
        for (const auto& p : r.productData) unlockOf[p.id] = ProductUnlock(r, p);
        std::vector<LevelData> all = r.levels;
        // The bonus level joins a copy of the list, so it passes through the same checks. Where
        // its rules differ, the code below branches on level number 0.
        all.push_back(r.bonusLevel);
        for (const auto& level : all) {
            SCOPED_TRACE(r.type + " level " + std::to_string(level.level));
            ASSERT_EQ(level.levelMission.size(), 3u);
            // Counted over all three tiers of the level, not per tier.
            int tickets = 0;
            for (const auto& tier : level.levelMission) {
                ASSERT_GE(tier.mission.size(), 2u);
                const std::string first = Kind(tier, 0), second = Kind(tier, 1);
                EXPECT_TRUE(first == "Time" || first == "Customer") << first;
                EXPECT_TRUE(second == "Coin" || second == "Like" || second == "Dish") << second;
                // The third goal is optional. When present it must be "Bonus" on the bonus level,
                // and "Burn", "Trash" or "Leave" elsewhere.
                if (tier.mission.size() > 2) {
                    const std::string third = Kind(tier, 2);
                    EXPECT_TRUE(level.level == 0 ? third == "Bonus"
                                                 : (third == "Burn" || third == "Trash" || third == "Leave"))
                        << third;
                }
                for (const auto& m : tier.mission) EXPECT_TRUE(Engine::EnumParse<EMission>(m.key)) << m.key;
                // A dish goal against the clock needs a time value of at least 5; the rule doesn't
                // apply when the first goal is "Customer".
                if (second == "Dish" && first == "Time") {
                    EXPECT_GE(tier.mission[0].value, 5);
                }
                for (const auto& w : tier.reward) {
                    EXPECT_TRUE(w.key == "Ticket" || w.key == "Diamond") << w.key;
                    if (w.key == "Ticket") {
                        // A ticket reward is worth exactly one, so counting the rewards gives the
                        // number of tickets.
                        EXPECT_EQ(w.value, 1);
                        ++tickets;
                    }
                }
                EXPECT_GT(tier.orderTimePool, 0);
                ASSERT_EQ(tier.attempt.size(), 3u);
                for (const auto& a : tier.attempt) {
                    EXPECT_GE(a.customerMax, 1);
                    EXPECT_LE(a.customerMax, 4);
                    EXPECT_GT(a.customerFillingTime, 0);
                    // Both lists must have entries; an empty one would skip its loop below and
                    // pass unchecked.
                    ASSERT_FALSE(a.foodOrder.empty());
                    ASSERT_FALSE(a.dishPerOrder.empty());
                    for (const auto& d : a.dishPerOrder) {
                        EXPECT_TRUE(d.key >= 1 && d.key <= 3) << d.key;
                        EXPECT_GT(d.value, 0);
                    }
                    // The bonus level's number is 0, so comparing unlocks with it would refuse
                    // dishes that are open from level 1 on. It is judged by the restaurant's last
                    // level instead: in the Cafe that is 80, by which all its foods are open.
                    const int at = level.level == 0 ? r.endLevel : level.level;
                    for (const auto& o : a.foodOrder) {
                        EXPECT_GT(o.value, 0);
                        // Asserted before the lookup, because operator[] on the map would add an
                        // unknown dish with unlock 0 and let it pass the next check.
                        ASSERT_TRUE(unlockOf.count(o.key)) << "dish " << o.key << " is not the restaurant's";
                        EXPECT_LE(unlockOf[o.key], at) << "dish " << o.key;
                    }
                }
            }
            if (level.level == 0) {
                EXPECT_EQ(tickets, 0);
                EXPECT_EQ(Kind(level.levelMission[0], 0), "Time");
            } else {
                // Exactly one ticket per ordinary level makes the world map's prices reachable:
                // New York's 110 levels pay the 110 that Paris asks for. A change here has to be
                // weighed against those prices.
                EXPECT_EQ(tickets, 1);
                if (shift.count(level.level)) {
                    EXPECT_GE(level.GetStateContainTicket(), 3);
                }
            }
        }
    }
}

TEST_P(CountryContent, TheDesignedOrdersNameDishesInPlay) {
    const auto restaurants = Load();
    auto text = Engine::Assets::ReadText("gamedata/" + GetParam().country + "CustomerOrder");
    ASSERT_TRUE(text);
    auto orders = Engine::FromJsonText<CustomerOrderData>(*text, {.asset = GetParam().country + "CustomerOrder"});
    // Has to come before the loop, which reads each row's orders from listOrder.
    orders.ConvertToList();
    for (const auto& row : orders.CustomerOrder) {
        SCOPED_TRACE(row.Level);
        // Takes the number before the dash, so "12-1" gives 12. Without a dash, find gives npos
        // and the whole text is taken.
        const int level = std::stoi(row.Level.substr(0, row.Level.find('-')));
        // The restaurant is found from the level alone, which works because the country's ranges
        // don't overlap. A level outside all of them leaves the pointer null and stops the test.
        const RestaurantData* r = nullptr;
        for (const auto& x : restaurants)
            if (x.startLevel <= level && level <= x.endLevel) r = &x;
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(row.Res.empty());
        for (const auto& order : row.listOrder) {
            if (order.empty()) break;  // the first empty order ends the list
            std::vector<int> ids;
            // Splits the order at its commas. For "5,12,7" the first comma is at 1, giving 5 and a
            // new start of 2; the next is at 4, giving 12 and a start of 5. Then none is left, so
            // the rest, 7, is taken and the loop ends.
            for (std::size_t start = 0;;) {
                auto comma = order.find(',', start);
                ids.push_back(std::stoi(order.substr(start, comma - start)));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            EXPECT_GE(ids.size(), 1u);
            EXPECT_LE(ids.size(), 3u);
            for (int id : ids) {
                auto p = std::find_if(r->productData.begin(), r->productData.end(),
                                      [&](const ProductData& d) { return d.id == id; });
                ASSERT_NE(p, r->productData.end()) << id;
                // Designed orders obey the same rule as the generated ones: a dish may appear only
                // from the level at which its last food opens.
                EXPECT_LE(ProductUnlock(*r, *p), level) << id;
            }
        }
    }
}

// Each dish's order picture (one per product, its layers the dish's foods, base first) and each
// restaurant's upgrade pictures, by item id.
TEST_P(CountryContent, EveryDishHasItsOrderPictureAndEveryItemItsUpgradePictures) {
    // Starts from the gameplay scene instead of the picture assets, so a picture that exists but
    // isn't listed in a CustomerController's foodCustomerOrders counts as missing.
    const Engine::Json& gameplay = Engine::Assets::LoadJson("scenes/gameplay");
    std::map<int, std::vector<std::string>> pictures;
    for (const auto& object : gameplay.at("objects"))
        for (const auto& c : object.value("components", Engine::Json::array())) {
            if (c.value("type", "") != "CustomerController") continue;
            for (const auto& key : c.at("fields").at("foodCustomerOrders")) {
                const Engine::Json& picture = Engine::Assets::LoadJson(key.get<std::string>());
                for (const auto& pc : picture.value("components", Engine::Json::array())) {
                    if (pc.value("type", "") != "OrderImageController") continue;
                    std::vector<std::string> layers;
                    // Only direct children are read, in the order the asset lists them. That order
                    // is what gets compared with the dish's foods, so swapping two layers fails
                    // the test.
                    for (const auto& child : picture.value("children", Engine::Json::array()))
                        for (const auto& layer : child.value("components", Engine::Json::array()))
                            if (layer.value("type", "") == "OrderImage")
                                layers.push_back(layer.at("fields").at("foodType"));
                    // The product number comes from the picture's own component, not from its
                    // asset key. If two pictures claim the same product, emplace keeps the first.
                    pictures.emplace(pc.at("fields").at("productID").get<int>(), layers);
                }
            }
        }
    for (const auto& r : Load()) {
        SCOPED_TRACE(r.type);
        for (const auto& p : r.productData) {
            auto it = pictures.find(p.id);
            ASSERT_NE(it, pictures.end()) << "dish " << p.id << " has no order picture";
            EXPECT_EQ(it->second, Foods(p)) << "dish " << p.id;
        }
        // Collects the ids from one sprite asset, named from the restaurant and the kind, such as
        // "upgrade/CafeFoodUpgradeSprite". Entries without pictures are left out, so an item with
        // an empty entry is reported as missing.
        auto ids = [&](const char* kind) {
            std::set<int> out;
            for (const auto& e : VeloraModule::DataStorage::LoadDataAsset<IdentifiSpriteData>("upgrade/" + r.type +
                                                                                              kind + "UpgradeSprite")
                                     .data)
                if (!e.data.empty()) out.insert(e.id);
            return out;
        };
        std::set<int> foods, machines;
        for (const auto& f : r.foodData) foods.insert(f.id);
        for (const auto& m : r.machineData) machines.insert(m.id);
        // Whole sets are compared, so pictures for an item that the restaurant doesn't have fail
        // just like missing ones.
        EXPECT_EQ(ids("Food"), foods);
        EXPECT_EQ(ids("Machine"), machines);
    }
}

// The country's name becomes the end of each test's name, so a failure shows which country broke.
// It has to be unique and made of letters, digits or underscores, as the test library demands.
INSTANTIATE_TEST_SUITE_P(Shipped, CountryContent, ::testing::ValuesIn(Countries()),
                         [](const auto& info) { return info.param.country; });

// Paris's own rows: the Paris tutorial's croissant at the first level, sub-goals from each restaurant's
// 15th level, and a new food every few levels with the last by about 70% of the range.
TEST(ParisContent, ItsRowsFollowTheCountrysPlan) {
    Engine::TestWorld world;
    const auto restaurants = MenuController::ReadShippedRestaurants("Paris");
    ASSERT_EQ(restaurants.size(), 3u);
    // Searches all three restaurants and gives -1 when none has the food, which can't be mistaken
    // for a level.
    auto unlock = [&](const std::string& type) {
        for (const auto& r : restaurants)
            for (const auto& f : r.foodData)
                if (f.type == type) return f.levelUnlock;
        return -1;
    };
    EXPECT_EQ(unlock("Croissant"), 1);
    for (const auto& r : restaurants) {
        SCOPED_TRACE(r.type);
        // The set sorts the unlock levels and merges equal ones, so two foods that open together
        // count as one step.
        std::set<int> news;
        for (const auto& f : r.foodData) news.insert(f.levelUnlock);
        EXPECT_EQ(*news.begin(), r.startLevel);
        int previous = r.startLevel;
        for (int at : news) {
            // The starting level is the base for the first gap, not a step itself. From there each
            // new unlock must come 3 to 5 levels after the one before it.
            if (at == r.startLevel) continue;
            EXPECT_GE(at - previous, 3) << at;
            EXPECT_LE(at - previous, 5) << at;
            previous = at;
        }
        // Whole-number arithmetic: the Cafe runs from 41 to 80, so 39 * 7 / 10 gives 27 and its
        // last food must open by level 68.
        EXPECT_LE(previous - r.startLevel, (r.endLevel - r.startLevel) * 7 / 10);
        for (const auto& l : r.levels)
            for (const auto& m : l.levelMission)
                if (l.level - r.startLevel < 14) {
                    EXPECT_EQ(m.mission.size(), 2u) << "level " << l.level;
                }
        // The check above only forbids early sub-goals, so this one makes sure that the restaurant
        // has at least one somewhere.
        bool sub = false;
        for (const auto& l : r.levels)
            for (const auto& m : l.levelMission) sub = sub || m.mission.size() > 2;
        EXPECT_TRUE(sub);
    }
}
