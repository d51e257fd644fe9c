/*
 * Checks the helper that reads a JSON array of records by way of an object with an items member.
 * FixJson adds that wrapper as plain text, TryFromJson returns no value when there are no rows to
 * read, and FromJson gives an empty list in the same case.
 */
#include <gtest/gtest.h>

#include "data/gamedata/CupcakeData.h"
#include "data/gamedata/JsonHelper.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "map/records/RewardUnlockMapLevelData.h"

using namespace Panterra::GameData;
using VeloraModule::Utility::JsonHelper;

TEST(JsonHelper, FixJsonWrapsTheTextWithoutLookingInside) {
    EXPECT_EQ(JsonHelper::FixJson("[1,2]"), R"({"items":[1,2]})");
    // Empty input gives text that is not valid JSON; FixJson does not notice, so the error would
    // only come up when the result is read.
    EXPECT_EQ(JsonHelper::FixJson(""), R"({"items":})");
}

TEST(JsonHelper, ReadsTheRowsOfAWrappedArray) {
    Engine::TestWorld world;
    auto rows = JsonHelper::FromJson<RewardUnlockMapLevelData>(JsonHelper::FixJson(
        R"([{"id": 1, "levelUnlock": 8, "number": 2, "type": "Lollipop"}, {"id": 2, "levelUnlock": 15}])"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, "Lollipop");
    EXPECT_EQ(rows[0].number, 2);
    EXPECT_EQ(rows[1].levelUnlock, 15);
    // A key missing from a row leaves the field at its default and is not an error.
    EXPECT_EQ(rows[1].type, "");

    auto empty = JsonHelper::TryFromJson<CupcakeData>(JsonHelper::FixJson("[]"));
    // An empty array is a successful read of zero rows, unlike missing items, which give no value
    // at all.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(Engine::LogSink::Records().empty());
}

TEST(JsonHelper, TextsWithoutItemsYieldNone) {
    Engine::TestWorld world;
    struct Case {
        const char* what;
        const char* text;
        bool logged;
    };
    // Absent or null items count as having no data and stay silent. Text that cannot be parsed, or
    // that has the wrong shape, is logged under the name passed in.
    const Case cases[] = {
        {"an object without items", R"({"rows": [{"level": 1}]})", false},
        {"items of null", R"({"items": null})", false},
        {"an array not wrapped", R"([{"level": 1}])", true},
        {"no JSON", R"({"items": [)", true},
        {"rows of the wrong kind", R"({"items": [{"level": "one"}]})", true},
    };
    for (const auto& c : cases) {
        // Starts each case with an empty log, so the count below belongs to this case alone.
        Engine::LogSink::ClearRecords();
        EXPECT_FALSE(JsonHelper::TryFromJson<CupcakeData>(c.text, "cupcakeData").has_value()) << c.what;
        EXPECT_TRUE(JsonHelper::FromJson<CupcakeData>(c.text, "cupcakeData").empty()) << c.what;
        // Each of the two reads reports its own failure.
        auto reports = Engine::LogSink::ConsumeAll(Engine::LogLevel::Error, [](std::string_view m) {
            return m.find("cupcakeData") != std::string_view::npos;
        });
        EXPECT_EQ(reports, c.logged ? 2u : 0u) << c.what;
    }
}
