/*
 * Checks how the game-data records behave when they are read from JSON and written back, and how a
 * level finds the tier that pays a ticket. The reading rules are probed from both sides: absent
 * and extra keys are tolerated, whole numbers and floats convert where nothing is lost, and a
 * value of the wrong kind stops the read with an error. That error carries the asset name and the
 * full path of the field, so a bad data file can be traced. Written text is compared character by
 * character, which fixes names, order and number format.
 */
#include <gtest/gtest.h>

#include "data/gamedata/BoosterBase.h"
#include "data/gamedata/CountryData.h"
#include "data/gamedata/CupcakeData.h"
#include "data/gamedata/UserDefault.h"
#include "engine/base/Json.h"

using namespace Panterra::GameData;

namespace {

// A level whose tiers carry the given rewards.
LevelData LevelWithRewards(std::vector<std::vector<StringIntSerialize>> tiers) {
    // The tiers come in by value so that their reward lists can be moved out. Their order is kept,
    // which matters because the lookup answers by position. Level 7 lies outside the possible
    // answers 3 to 5, so it cannot be mistaken for one.
    LevelData level;
    level.level = 7;
    for (auto& rewards : tiers) {
        LevelMission tier;
        tier.reward = std::move(rewards);
        level.levelMission.push_back(std::move(tier));
    }
    return level;
}

}  // namespace

TEST(LevelData, GetStateContainTicketNamesTheFirstTierWithATicket) {
    const StringIntSerialize ticket{"Ticket", 1}, diamond{"Diamond", 3}, lowerTicket{"ticket", 1};
    struct Case {
        const char* what;
        std::vector<std::vector<StringIntSerialize>> tiers;
        int expected;
    };
    // The answer is the tier's index plus 3: a ticket first found in the second tier, index 1,
    // gives 4. The search stops at the first hit, so tickets in all three tiers give 3. The name
    // must match exactly, the amount plays no part, and -1 stands for no ticket.
    const Case cases[] = {
        {"easy tier", {{ticket}, {ticket}, {ticket}}, 3},
        {"normal tier after a diamond", {{diamond}, {diamond, ticket}, {}}, 4},
        {"hard tier", {{}, {diamond}, {ticket}}, 5},
        {"no ticket", {{diamond}, {diamond}, {diamond}}, -1},
        {"other spelling is no ticket", {{lowerTicket}, {}, {}}, -1},
        {"ticket with amount 0 still counts", {{{"Ticket", 0}}, {}, {}}, 3},
        {"no tiers", {}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelWithRewards(c.tiers).GetStateContainTicket(), c.expected) << c.what;
    // A null level is a valid input to this form and gives the same -1 as a level without a
    // ticket, so callers cannot tell the two apart.
    EXPECT_EQ(LevelData::GetStateContainTicket(nullptr), -1);
}

TEST(GameDataRecords, MissingKeysKeepDefaultsAndExtraKeysAreIgnored) {
    // Gaps are left at several depths, in the restaurant, a mission tier and a machine step, to
    // show that defaults apply inside nested list elements too. The unknown key holds a list, so
    // skipping it means skipping a whole value.
    auto r = Engine::FromJsonText<RestaurantData>(R"({
        "id": 3, "type": "BreakfastDinnerTruck", "unusedByTheGame": [1, 2],
        "levels": [{"level": 12, "levelMission": [{"mission": [{"key": "Time", "value": 90}], "bonus": 1}]}],
        "machineData": [{"type": "EggFryer", "upgrade": [{"slot": 2}]}]
    })");
    EXPECT_EQ(r.id, 3);
    EXPECT_EQ(r.type, "BreakfastDinnerTruck");
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.coinPerDish, 0);
    EXPECT_TRUE(r.foodData.empty());
    ASSERT_EQ(r.levels.size(), 1u);
    const LevelMission& tier = r.levels[0].levelMission.at(0);
    EXPECT_EQ(tier.mission, (std::vector<StringIntSerialize>{{"Time", 90}}));
    EXPECT_TRUE(tier.attempt.empty());
    EXPECT_EQ(tier.orderTimePool, 0.0f);
    // An absent nested record equals a default-built one, so code cannot learn from its value
    // whether the key was there.
    EXPECT_EQ(r.levels[0].extraShiftMission, LevelMission{});
    const MachineUpgrade& step = r.machineData.at(0).upgrade.at(0);
    EXPECT_EQ(step.slot, 2);
    EXPECT_EQ(step.timeCook, 0.0f);
    EXPECT_EQ(r.bonusLevel, LevelData{});
}

TEST(GameDataRecords, NumbersReadAcrossIntegerAndFloat) {
    // Conversion works both ways when the value is exact: 4 fills a float, and 3.0 and the key 1.0
    // fill integers. The next test has the limit, where 12.5 for an integer is refused.
    auto a = Engine::FromJsonText<Attempt>(R"({"customerFillingTime": 4, "customerMax": 3.0,
                                               "foodOrder": [{"key": 1.0, "value": 5}]})");
    EXPECT_FLOAT_EQ(a.customerFillingTime, 4.0f);
    EXPECT_EQ(a.customerMax, 3);
    EXPECT_EQ(a.foodOrder, (std::vector<Int2Serialize>{{1, 5}}));
}

TEST(GameDataRecords, AValueOfAnotherKindIsAnErrorNamingAssetAndField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The cases cover text for a number, a fraction for an integer, a number for a flag, text for
    // a list, an object for a list and a number for text. No conversion is attempted in any of
    // them, not even for "12" or for 1 as `true`.
    const Case cases[] = {
        {R"({"restaurantsData": [{"levels": [{"level": "12"}]}]})", "restaurantsData[0].levels[0].level"},
        {R"({"restaurantsData": [{"levels": [{"level": 12.5}]}]})", "restaurantsData[0].levels[0].level"},
        {R"({"restaurantsData": [{"foodData": [{"isEffect": 1}]}]})", "restaurantsData[0].foodData[0].isEffect"},
        {R"({"restaurantsData": [{"productData": [{"staticChain": "Donut"}]}]})",
         "restaurantsData[0].productData[0].staticChain"},
        {R"({"restaurantsData": {"id": 1}})", "restaurantsData"},
        {R"({"tooltipLevel": 5})", "tooltipLevel"},
    };
    for (const auto& c : cases) {
        try {
            Engine::FromJsonText<CountryData>(c.json, {.asset = "NewYorkData"});
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const Engine::FieldError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("NewYorkData"), std::string::npos) << msg;
            // The quotes are part of the search, so the path must match in full. Without them,
            // `restaurantsData` would also be found inside a longer path such as
            // `restaurantsData[0].levels`.
            EXPECT_NE(msg.find(std::string("'") + c.field + "'"), std::string::npos) << msg;
        }
    }
}

TEST(GameDataRecords, WrittenWithTheirFieldNamesInOrder) {
    FoodData food;
    food.id = 2;
    food.name = "Strawberry Icing";
    food.levelUnlock = 1;
    food.type = "StrawberryIcing";
    // The four numbers fill price, profit, priority and level by position, so reordering the
    // members would change both this line's meaning and the written text. The last key is
    // `recommendLevel` here but `levelRecommend` in a machine step.
    food.upgrade.push_back({100, 4, 1, 3});
    EXPECT_EQ(Engine::ToJsonText(food),
              R"({"id":2,"name":"Strawberry Icing","levelUnlock":1,"type":"StrawberryIcing",)"
              R"("upgrade":[{"price":100,"profit":4,"recommendPriority":1,"recommendLevel":3}],"isEffect":false})");
    MachineUpgrade step{};
    // 2.25 is exact in binary and 0.1 is not: widened to double, 0.1f would print as
    // 0.10000000149. The expected text demands the short form that still reads back as the same
    // float.
    step.timeCook = 2.25f;
    step.timeBurn = 0.1f;
    EXPECT_EQ(Engine::ToJsonText(step),
              R"({"price":0,"slot":0,"timeCook":2.25,"timeBurn":0.1,"recommendPriority":0,"levelRecommend":0})");
}

TEST(GameDataRecords, StringDataTablesReadAsTheirRecords) {
    // These tables have an array at the top level and are read as a vector directly, without a
    // wrapping object.
    auto boosters = Engine::FromJsonText<std::vector<BoosterBase>>(
        R"([{"id": 1, "boosterType": "AvoidBurn", "levelUnlock": 6, "description": "booster_avoidburn_des"}])");
    EXPECT_EQ(boosters.at(0).boosterType, "AvoidBurn");
    EXPECT_EQ(boosters.at(0).levelUnlock, 6);
    auto cupcakes =
        Engine::FromJsonText<std::vector<CupcakeData>>(R"([{"level": 2, "maxCupcake": 10, "gemUpgrade": 50}])");
    EXPECT_EQ(cupcakes.at(0).maxCupcake, 10);
    auto defaults =
        Engine::FromJsonText<UserDefault>(R"({"primaryCurrency": 50, "lives": 5, "currentCountry": "NewYork"})");
    EXPECT_EQ(defaults.primaryCurrency, 50);
    EXPECT_EQ(defaults.lives, 5);
    EXPECT_EQ(defaults.currentCountry, "NewYork");
}
