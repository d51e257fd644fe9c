/*
 * Checks two level tables whose rows are read from JSON and then converted in place. For customer
 * orders, UpdatePrefix turns short product ids into full ones and ConvertToList gathers the
 * numbered columns into one list. For custom missions, ConvertToMision turns the separate amounts
 * into mission and reward lists. Both conversions to lists are run twice to show that they rebuild
 * the result and do not append to it.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "level/records/CustomerOrderData.h"
#include "level/records/LevelCustomMission.h"

using namespace Panterra::GameData;

TEST(CustomerOrderData, UpdatePrefixPutsTheRowsBlockBeforeEveryProduct) {
    Engine::TestWorld world;
    struct Case {
        const char* res;
        const char* order;
        const char* expected;
    };
    // Each id is padded to two digits and put after Res, so 31 with 3.5 gives 3103,3105. Dots and
    // commas both separate ids, spaces are dropped, and the result is joined with commas. An id of
    // three digits is neither padded nor cut, so 123 becomes 31123. With an empty Res the padding
    // still happens, giving 03,05.
    const Case cases[] = {
        {"31", "3.5", "3103,3105"},
        {"32", "1,12", "3201,3212"},
        {"41", "7", "4107"},
        {"43", "1.2,3", "4301,4302,4303"},
        {"31", " 3 , 5 ", "3103,3105"},
        {"31", "3,,5,", "3103,3105"},  // empty pieces name nothing
        {"31", "123", "31123"},
        {"", "3.5", "03,05"},
        {"31", "", ""},
    };
    for (const auto& c : cases) {
        CustomerOrderData table;
        table.CustomerOrder.resize(1);
        table.CustomerOrder[0].Level = "12-1";
        table.CustomerOrder[0].Res = c.res;
        table.CustomerOrder[0].order2 = c.order;
        // The same text goes into an early column and into the last one, so a conversion that
        // stops short of the end would be caught.
        table.CustomerOrder[0].order46 = c.order;
        table.UpdatePrefix();
        EXPECT_EQ(table.CustomerOrder[0].order2, c.expected) << c.res << " / '" << c.order << "'";
        EXPECT_EQ(table.CustomerOrder[0].order46, c.expected) << c.res << " / '" << c.order << "'";
        // A column that was never filled must stay empty and not receive a bare prefix.
        EXPECT_EQ(table.CustomerOrder[0].order1, "");
    }
    // Runs after all the cases, so none of them, empty pieces included, may have logged an error.
    EXPECT_FALSE(Engine::LogSink::Contains(Engine::LogLevel::Error, "CustomerOrder"));
}

TEST(CustomerOrderData, AnOrderThatIsNoListOfIdsIsReportedAndLeftAlone) {
    Engine::TestWorld world;
    CustomerOrderData table;
    table.CustomerOrder.resize(2);
    table.CustomerOrder[0].Level = "3-2";
    table.CustomerOrder[0].Res = "31";
    // The 3 alone would be valid, but one bad piece keeps the whole text as it was, so no
    // half-converted order results.
    table.CustomerOrder[0].order1 = "3,x";
    table.CustomerOrder[0].order2 = "4";
    table.CustomerOrder[1].Res = "32";
    table.CustomerOrder[1].order1 = "1";
    table.UpdatePrefix();
    EXPECT_EQ(table.CustomerOrder[0].order1, "3,x");
    // The damage is limited to one column: the next column of the same row and the following row
    // are still converted.
    EXPECT_EQ(table.CustomerOrder[0].order2, "3104");
    EXPECT_EQ(table.CustomerOrder[1].order1, "3201");
    // The message names the level and the column, which is enough to find the entry in the table.
    world.ExpectLogged(Engine::LogLevel::Error, "CustomerOrder 3-2 order1");
}

TEST(CustomerOrderData, ReadFromDataThenConvertedToTheOrderList) {
    auto table = Engine::FromJsonText<CustomerOrderData>(R"({
        "CustomerOrder": [{"Level": "12-1", "order1": "3.5", "order2": "8", "order3": "1,2", "Res": "31"},
                          {"Level": "12-2", "order46": "9", "Res": "31"}],
        "Version": "7"})");
    EXPECT_EQ(table.Version, "7");
    table.UpdatePrefix();
    // Must come after UpdatePrefix, because the list takes the column texts as they are at that
    // moment; the other way round it would hold 3.5 and not 3103,3105.
    table.ConvertToList();
    const auto& first = table.CustomerOrder.at(0).listOrder;
    // The list has one entry for each column, filled or not, so index i belongs to column i + 1
    // and order46 comes last.
    ASSERT_EQ(first.size(), CustomerOrder::OrderCount);
    EXPECT_EQ(first[0], "3103,3105");
    EXPECT_EQ(first[1], "3108");
    EXPECT_EQ(first[2], "3101,3102");
    for (std::size_t i = 3; i < first.size(); ++i) EXPECT_EQ(first[i], "") << i;
    const auto& second = table.CustomerOrder.at(1).listOrder;
    ASSERT_EQ(second.size(), CustomerOrder::OrderCount);
    EXPECT_EQ(second.front(), "");
    EXPECT_EQ(second.back(), "3109");

    // Converting again gives the same list, not a longer one.
    table.ConvertToList();
    EXPECT_EQ(table.CustomerOrder.at(0).listOrder.size(), CustomerOrder::OrderCount);
}

TEST(CustomerOrderData, WithoutUpdatePrefixTheOrdersAreCopiedAsWritten) {
    auto table = Engine::FromJsonText<CustomerOrderData>(R"({"CustomerOrder": [{"Level": "1-1", "order1": "3.5"}]})");
    table.ConvertToList();
    EXPECT_EQ(table.CustomerOrder.at(0).listOrder.at(0), "3.5");
}

TEST(LevelCustomMission, ConvertToMisionBuildsMissionsAndRewardsInTheirOrder) {
    Engine::TestWorld world;
    using Pairs = std::vector<StringIntSerialize>;
    struct Case {
        const char* what;
        const char* json;
        Pairs mission;
        Pairs reward;
    };
    // The order is that of the conversion, not of the JSON: in the first case Time is written
    // first but comes fifth. The Without entry follows the amounts with a value of 1, and Diamond
    // comes before Ticket. An amount counts as set when it is not zero, so -1 is kept. Sub-mission
    // names match by exact case, so burn is unknown and falls back to Coin.
    const Case cases[] = {
        {"all kinds, in the fixed order",
         R"({"Time": 90, "Customer": 12, "Coin": 300, "Dish": 20, "Like": 8, "Without": "Burn", "Ticket": 1, "Diamond": 4})",
         {{"Like", 8}, {"Dish", 20}, {"Coin", 300}, {"Customer", 12}, {"Time", 90}, {"Burn", 1}},
         {{"Diamond", 4}, {"Ticket", 1}}},
        {"zeros are left out",
         R"({"Time": 60, "Coin": 0, "Dish": 15, "Diamond": 0, "Ticket": 1})",
         {{"Dish", 15}, {"Time", 60}},
         {{"Ticket", 1}}},
        {"no sub-mission when Without is empty",
         R"({"Customer": 10, "Like": 5, "Without": ""})",
         {{"Like", 5}, {"Customer", 10}},
         {}},
        {"an unknown sub-mission reads as Coin", R"({"Time": 80, "Without": "burn"})", {{"Time", 80}, {"Coin", 1}}, {}},
        {"negative amounts count as set", R"({"Coin": -1, "Diamond": -2})", {{"Coin", -1}}, {{"Diamond", -2}}},
        {"nothing", "{}", {}, {}},
    };
    for (const auto& c : cases) {
        auto row = Engine::FromJsonText<LevelCustomMission>(c.json);
        // Missions are both returned and kept in the row, and the two must agree; rewards are read
        // from the row only.
        const auto& returned = row.ConvertToMision();
        EXPECT_EQ(returned, c.mission) << c.what;
        EXPECT_EQ(row.mission, c.mission) << c.what;
        EXPECT_EQ(row.reward, c.reward) << c.what;
        // Building twice does not add the entries again.
        row.ConvertToMision();
        EXPECT_EQ(row.mission, c.mission) << c.what;
        EXPECT_EQ(row.reward, c.reward) << c.what;
    }
}

TEST(LevelCustomMission, TableReadsByFieldName) {
    // The rows sit under the key CustomerOrder here as well, although they are missions.
    auto table = Engine::FromJsonText<LevelCustomMissionData>(R"({"CustomerOrder": [{
        "Level": "5-3", "Coin": 250, "customerFillingTime1": 6, "customerMax1": 3, "customerFillingTime3": 9,
        "customerMax3": 2, "orderTimePool": 25, "orderTimeRecovery": 2}]})");
    const auto& row = table.CustomerOrder.at(0);
    EXPECT_EQ(row.Level, "5-3");
    EXPECT_EQ(row.Coin, 250);
    EXPECT_EQ(row.customerFillingTime1, 6);
    EXPECT_EQ(row.customerMax1, 3);
    // The second group is left out of the JSON while the third is given, so a 0 here and a 9 below
    // show that no value slips into a neighbouring field.
    EXPECT_EQ(row.customerFillingTime2, 0);
    EXPECT_EQ(row.customerFillingTime3, 9);
    EXPECT_EQ(row.customerMax3, 2);
    EXPECT_EQ(row.orderTimePool, 25);
    EXPECT_EQ(row.orderTimeRecovery, 2);
}
