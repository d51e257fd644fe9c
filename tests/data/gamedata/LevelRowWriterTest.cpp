// The level-row writer's station kinds, per-item values and sister tables, on a one-restaurant sheet.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/gamedata/CountryData.h"
#include "data/gamedata/LevelRowWriter.h"
#include "engine/base/Json.h"

using namespace Panterra::GameData;

namespace {

// A small sheet: one restaurant with a croissant oven and the machines `machines` (JSON list items).
std::string Sheet(const std::string& machines) {
    // Text inserted for `machines` lands unchanged between the two raw string pieces, so it must
    // be comma-separated JSON objects without the outer brackets. An object that is not valid JSON
    // spoils the entire sheet, not just its own entry.
    return R"({"tooltipLevel": "5", "restaurants": [{
      "id": 5, "name": "P", "type": "PatisserieTruck", "startLevel": 1, "endLevel": 3, "ticketRequire": 0,
      "coinPerLike": 1, "coinPerDish": 1, "priceScale": 1, "profitScale": 1,
      "rewardRestaurant": [["AvoidBurn", 1], ["Diamond", 1], ["InfinityLive", 1]], "shiftLevelRange": [[1, 3]],
      "tier1Cycle": "C", "tier2Cycle": "$", "subGoalFrom": 0, "subGoalCycle": "-", "plan": {},
      "foods": [{"id": 33, "name": "Croissant", "type": "Croissant", "levelUnlock": 1}],
      "machines": [)" +
           machines + R"(],
      "products": [{"id": 33, "type": "Food", "staticChain": ["Croissant"]}]}]})";
}

// Takes the full path a sheet goes through: the writer turns it into country rows, then the JSON
// reader turns those rows into records. The tests therefore check what a reader of the rows would
// get, not the writer's inner state. The asset name "sheet" matters for error messages alone.
std::vector<MachineData> Machines(const std::string& machines) {
    const auto country = Engine::FromJsonText<CountryData>(WriteCountryRows(Sheet(machines), "sheet"), {});
    return country.restaurantsData.at(0).machineData;
}

}  // namespace

TEST(LevelRowWriter, EachStationKindGivesItsSlotsAndTimesAndAnItemMaySetItsOwn) {
    struct Case {
        const char* what;
        std::string machine;
        int slot1;
        float cook1, burn1, burn3;
    };
    // The expected numbers are for the first upgrade step, plus the burn time of the third, which
    // shows whether a value grows, stays or follows a list. An oven goes from 7 to 9, a plain
    // `"timeBurn": 0` stays 0 at both ends, and `[4, 5, 6]` gives 4 and 6. A value set on the item
    // wins over its kind: the oven with `"slot": 3` has 3 slots instead of 2.
    const Case cases[] = {
        {"an oven cooks and burns", R"("kind": "oven")", 2, 7, 7, 9},
        {"a cooler never burns", R"("kind": "cooler")", 2, 5, 0, 0},
        {"a batch station fills a cup or two", R"("kind": "batch")", 1, 6, 0, 0},
        {"a fryer as before", R"("kind": "fryer")", 2, 6, 6, 8},
        {"one number for every step", R"("kind": "oven", "slot": 3, "timeBurn": 0)", 3, 7, 0, 0},
        {"three numbers, one a step", R"("kind": "plate", "timeCook": [1, 2, 3], "timeBurn": [4, 5, 6])", 2, 1, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case text follows a trailing comma inside the object, so it has to hold at least one
        // field and no braces.
        const auto m =
            Machines(R"({"id": 25, "name": "O", "type": "CroissantOven", "levelUnlock": 1, )" + c.machine + "}");
        ASSERT_EQ(m.size(), 1u);
        ASSERT_EQ(m[0].upgrade.size(), 3u);
        EXPECT_EQ(m[0].upgrade[0].slot, c.slot1);
        EXPECT_FLOAT_EQ(m[0].upgrade[0].timeCook, c.cook1);
        EXPECT_FLOAT_EQ(m[0].upgrade[0].timeBurn, c.burn1);
        EXPECT_FLOAT_EQ(m[0].upgrade[2].timeBurn, c.burn3);
    }
}

TEST(LevelRowWriter, ASisterCarriesItsLeadersTableWhateverItsOwnPlace) {
    // The sister stands before its leader here, so a writer that filled tables in one pass down
    // the list would find nothing to copy yet.
    const auto m = Machines(R"({"id": 36, "name": "Pink", "type": "MacaroonOvenPink", "levelUnlock": 2,
                                "sisterOf": "MacaroonOvenBlue"},
                               {"id": 31, "name": "Blue", "type": "MacaroonOvenBlue", "levelUnlock": 1,
                                "kind": "batch", "slot": [2, 3, 5]})");
    ASSERT_EQ(m.size(), 2u);
    // Comparing the JSON of both tables covers each written field at once. The slot of 5 then
    // proves that the shared table is the leader's own list, since a plain batch station starts
    // with 1 slot.
    EXPECT_EQ(Engine::ToJson(m[0].upgrade), Engine::ToJson(m[1].upgrade));
    EXPECT_EQ(m[0].upgrade[2].slot, 5);
    EXPECT_EQ(m[0].levelUnlock, 2);  // its own unlock stays
}

TEST(LevelRowWriter, ASheetThatCannotBeReadNamesTheFaultAndTheAsset) {
    // Two entries that name each other as leader form a loop with no table to copy, so the last
    // case must end in an error too. The pair's second half is a fragment of the message, which
    // leaves the wording around it free to change.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"id": 25, "name": "O", "type": "CroissantOven", "levelUnlock": 1, "kind": "toaster"})",
         "has kind 'toaster'"},
        {R"({"id": 25, "name": "O", "type": "CroissantOven", "levelUnlock": 1, "kind": "oven", "slot": [1, 2]})",
         "'slot' is neither a number nor three"},
        {R"({"id": 25, "name": "O", "type": "CroissantOven", "levelUnlock": 1, "kind": "oven", "slot": 1.5})",
         "'slot' holds 1.5"},
        {R"({"id": 36, "name": "Pink", "type": "MacaroonOvenPink", "levelUnlock": 1, "sisterOf": "Nothing"})",
         "MacaroonOvenPink is a sister of Nothing"},
        {R"({"id": 36, "name": "A", "type": "MacaroonOvenPink", "levelUnlock": 1, "sisterOf": "MacaroonOvenGreen"},
            {"id": 37, "name": "B", "type": "MacaroonOvenGreen", "levelUnlock": 1, "sisterOf": "MacaroonOvenPink"})",
         "which is no leader"},
    };
    for (const auto& [machines, says] : cases) {
        SCOPED_TRACE(says);
        try {
            // The next line is reached just when nothing was thrown. An exception of another type
            // is not caught here and fails the test as well.
            WriteCountryRows(Sheet(machines), "Sheet.json");
            ADD_FAILURE() << "no error";
        } catch (const Engine::FieldError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Sheet.json"), std::string::npos) << what;
            EXPECT_NE(what.find(says), std::string::npos) << what;
        }
    }
}
