// The in-level tutorial calendar: which row of a country's chain a level load starts, from plain facts.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/gamedata/FoodData.h"
#include "data/remote/RemoteConfigDefaults.h"
#include "tutorial/TutorialCalendar.h"

using namespace VeloraModule::Tutorial;
using Panterra::GameData::FoodData;

namespace {

// Sets only the type and the unlock level, which the cases vary; the other fields keep their
// defaults.
FoodData Food(const std::string& type, int levelUnlock) {
    FoodData f;
    f.type = type;
    f.levelUnlock = levelUnlock;
    return f;
}

// A player at `level` (and highest map level `max`), every tutorial of New York done but those named.
struct Situation {
    // The default situation is a player on level 20 who has reached 20 and not beyond. Cases that
    // depend on the difference between level and highest level set both.
    int level = 20;
    int max = 20;
    std::vector<FoodData> foods;
    // The default tiers are ones the cases below expect no tutorial from; a case that wants a
    // mission row puts "Time", "Like" or "Burn" in their place.
    std::string tier1 = "Customer", tier2 = "Coin", tier3;
    bool cupcakeUnlocked = false;
    int cupcakes = 0;
    bool usingFreeze = false;
    bool lollipopUnlocked = false;
    // Names the exceptions: an id that is not listed counts as done. A case therefore lists just
    // the rows it wants to compete, and the rest of the chain stays out of the way.
    std::set<std::string> notDone;
    // Takes precedence over notDone: with an empty record no id is done, listed or not.
    bool emptyRecord = false;
    std::set<std::string> switchedOff;  // beside the game's defaults
    // Holds step keys such as "tutorial/sub_mission/time", not the tutorial ids that notDone
    // holds.
    std::set<std::string> withoutStep;
};

// The game's switch defaults: every one on but the chicken one.
bool DefaultOn(const std::string& tutorialSwitch) {
    for (const auto& [key, value] : Panterra::DataHelper::RemoteConfigDefaults())
        if (key == tutorialSwitch) return std::get<bool>(value);
    // A switch without a default fails the test here, so a misspelt switch name in a chain shows
    // up by name and does not pass for a switch that is off.
    ADD_FAILURE() << "no default for " << tutorialSwitch;
    return false;
}

// Turns a situation into the facts and the record the calendar takes, and returns the key of the
// row it picks, or "" when none is due. The facts point at the situation's foods and the callbacks
// refer to the situation itself, so it has to outlive the call; the key is returned as a copy.
std::string DueKey(const std::string& country, const Situation& s) {
    CalendarFacts facts;
    facts.level = s.level;
    facts.maxLevel = s.max;
    facts.foods = &s.foods;
    facts.tier1 = s.tier1;
    facts.tier2 = s.tier2;
    facts.tier3 = s.tier3;
    facts.cupcakeUnlocked = s.cupcakeUnlocked;
    facts.cupcakes = s.cupcakes;
    facts.usingFreezeCombo = s.usingFreeze;
    facts.lollipopUnlocked = s.lollipopUnlocked;
    CalendarRecord record;
    record.isEmpty = s.emptyRecord;
    record.isDone = [&](const std::string& id) { return s.emptyRecord ? false : !s.notDone.count(id); };
    // The case's own list is looked at first, so a switch named there is off whatever its default
    // is. Otherwise the game's default decides.
    record.isOn = [&](const std::string& sw) { return !s.switchedOff.count(sw) && DefaultOn(sw); };
    record.hasStep = [&](const std::string& key) { return !s.withoutStep.count(key); };
    const CalendarRow* row = FirstDueRow(CalendarChain(country), facts, record);
    return row ? row->key : "";
}

}  // namespace

// Each case changes the default situation just enough to make certain rows due, then compares the
// key of the row that wins. Where several rows are due, the case pins down their order in the
// chain.
TEST(TutorialCalendar, NewYorkStartsTheFirstDueRowOfItsChainInTableOrder) {
    struct Case {
        const char* what;
        std::function<void(Situation&)> set;
        const char* key;  // "" for none
    };
    const Case cases[] = {
        {"the bonus level, every time, before the onboarding of an empty record",
         [](Situation& s) {
             s.level = 0;
             s.emptyRecord = true;
         },
         "tutorial/feature/bonus"},
        {"the bonus level with its switch off tries the rest",
         [](Situation& s) {
             s.level = 0;
             // With the switch off the bonus row is passed over and the search goes on, so the
             // burn row, due through the third tier, starts on level 0.
             s.switchedOff = {"TUTORIAL_BONUS_LEVEL"};
             s.notDone = {"sub_goal/burn"};
             s.tier3 = "Burn";
         },
         "tutorial/sub_goal/burn"},
        {"the onboarding with an empty record", [](Situation& s) { s.level = 1, s.emptyRecord = true; },
         "tutorial/restaurant/donut_step2"},
        {"not with any id stored, though not done",
         [](Situation& s) { s.level = 1, s.notDone = {"new_restaurant/donut"}; }, ""},
        {"combo on level 2 before the onboarding", [](Situation& s) { s.level = 2, s.emptyRecord = true; },
         "tutorial/feature/combo_step1"},
        {"a Time tier not done and switched off ends the chain though the Like row holds",
         [](Situation& s) {
             // Both mission rows match a tier and neither is done. The Time row's switch is off,
             // yet it still stops the search, so nothing starts. The two cases after this one
             // change one condition each and let the Like row through.
             s.tier1 = "Time";
             s.tier2 = "Like";
             s.notDone = {"sub_mission/time", "sub_misstion/like"};
             s.switchedOff = {"TUTORIAL_SUB_MISSION_TIME"};
         },
         ""},
        {"a Time tier done lets the Like row start",
         [](Situation& s) {
             s.tier1 = "Time";
             s.tier2 = "Like";
             // The Time id is not listed, so it counts as done. Its switch is still off, which
             // shows that the switch ends the chain only while the row is not done.
             s.notDone = {"sub_misstion/like"};
             s.switchedOff = {"TUTORIAL_SUB_MISSION_TIME"};
         },
         "tutorial/sub_misstion/like_step1"},
        {"the Time row without its step passes on, not ending the chain",
         [](Situation& s) {
             s.tier1 = "Time";
             s.tier2 = "Like";
             s.notDone = {"sub_mission/time", "sub_misstion/like"};
             // Here the Time row's switch is on and it is not done; a missing step makes it give
             // way, where a switch that is off would end the chain.
             s.withoutStep = {"tutorial/sub_mission/time"};
         },
         "tutorial/sub_misstion/like_step1"},
        {"missing tiers pass the mission rows",
         [](Situation& s) {
             // The three mission ids are open, but no tier names their mission, so the search runs
             // past them to the pause row on level 14.
             s.tier1 = s.tier2 = s.tier3 = "";
             s.level = 14;
             s.notDone = {"sub_mission/time", "sub_misstion/like", "sub_goal/angry", "feature/pause"};
         },
         "tutorial/feature/pause_step1"},
        {"the cheesecake onboarding on level 71",
         [](Situation& s) {
             s.level = s.max = 71;
             s.foods = {Food("CheeseCake", 71)};
             s.notDone = {"new_restaurant/newyork_res4"};
         },
         "tutorial/restaurant/map1_res4_step1"},
        {"... and 110",
         [](Situation& s) {
             // The upper end of the cheesecake row's range is included: 71 and 110 start it, 70
             // and 111 do not.
             s.level = s.max = 110;
             s.foods = {Food("CheeseCake", 71)};
             s.notDone = {"new_restaurant/newyork_res4"};
         },
         "tutorial/restaurant/map1_res4_step1"},
        {"... not on 70 though unlocked",
         [](Situation& s) {
             s.level = s.max = 70;
             // Unlocked from level 1, so the food condition holds and the level range alone keeps
             // the row back.
             s.foods = {Food("CheeseCake", 1)};
             s.notDone = {"new_restaurant/newyork_res4"};
         },
         ""},
        {"... nor on 111",
         [](Situation& s) {
             s.level = s.max = 111;
             s.foods = {Food("CheeseCake", 71)};
             s.notDone = {"new_restaurant/newyork_res4"};
         },
         ""},
        {"the burger onboarding by the level's own number",
         [](Situation& s) {
             // The highest level, 30, is past the unlock at 11, but the level being played, 10, is
             // not. That nothing starts shows that this row goes by the level being played.
             s.level = 10, s.max = 30;
             s.foods = {Food("Burgers", 11)};
             s.notDone = {"new_restaurant/burger"};
         },
         ""},
        {"mustard by the highest reached level, on a replay of an earlier level",
         [](Situation& s) {
             // The opposite of the burger row: level 12 is below the unlock at 15, but the highest
             // level, 16, has passed it, so the row starts on the replay.
             s.level = 12, s.max = 16;
             s.foods = {Food("Mustard", 15)};
             s.notDone = {"new_food/mustard"};
         },
         "tutorial/new_food/mustard"},
        {"... not before that level is reached",
         [](Situation& s) {
             s.level = 12, s.max = 14;
             s.foods = {Food("Mustard", 15)};
             s.notDone = {"new_food/mustard"};
         },
         ""},
        {"chicken is off by default",
         [](Situation& s) {
             // Unlocked at 15 with the player at 20, so the food condition is met and the switch's
             // default is what keeps the row from starting.
             s.foods = {Food("Sausage", 15)};
             s.notDone = {"new_food/chicken"};
         },
         ""},
        {"a stored but not done id is offered again",
         [](Situation& s) {
             // The unlock level equals the player's level of 20, so this also shows that reaching
             // the unlock level is enough.
             s.foods = {Food("SoupVegetable", 20)};
             s.notDone = {"new_food/soup_vegetable"};
         },
         "tutorial/new_food/soup_vegetable"},
        {"the cupcake row with one cupcake",
         [](Situation& s) {
             s.cupcakeUnlocked = true, s.cupcakes = 1;
             s.notDone = {"feature/cupcake"};
         },
         "tutorial/feature/cupcake_step1"},
        {"... not with none",
         [](Situation& s) {
             s.cupcakeUnlocked = true, s.cupcakes = 0;
             s.notDone = {"feature/cupcake"};
         },
         ""},
        {"the freeze row while the booster is in use",
         [](Situation& s) {
             // The lollipop row is made due as well, so the result also shows that the freeze row
             // comes before it in the chain.
             s.usingFreeze = true;
             s.notDone = {"feature/unlock_freeze_ingame", "booster/lollipop"};
             s.lollipopUnlocked = true;
         },
         "tutorial/freeze_step1"},
        {"the lollipop row last",
         [](Situation& s) {
             s.lollipopUnlocked = true;
             s.notDone = {"booster/lollipop"};
         },
         "tutorial/booster/lollipop_step1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new situation for each case, so that nothing one case sets carries over to the next.
        Situation s;
        c.set(s);
        EXPECT_EQ(DueKey("NewYork", s), c.key);
    }
}

// Plays one food against a level and a highest level for each country, to show which of the two
// numbers its row goes by. Paris uses the level being played, while Japan and Italy use the
// highest one: with an unlock at 5, level 3 and highest 9, Paris starts nothing and the other two
// start their row.
TEST(TutorialCalendar, TheOtherCountriesHaveOneFoodRowEachAndAnyElseNone) {
    struct Case {
        const char* country;
        FoodData food;
        int level, max;
        const char* key;
    };
    const Case cases[] = {
        {"Paris", Food("Croissant", 1), 1, 1, "tutorial/restaurant/paris_res1"},
        {"Paris", Food("Croissant", 5), 3, 9, ""},  // by the level's own number
        {"Japan", Food("Rice", 5), 3, 9, "tutorial/new_food/Japan/Sushi/sushi_step1"},
        {"Japan", Food("Rice", 5), 3, 4, ""},
        {"Italy", Food("Pizza", 5), 3, 9, "Tutorial/TutorialStep/new food/Italy/Pizza/Pizza_Step_1"},
        {"Italy", Food("Pizza", 5), 3, 4, ""},
        {"Atlantis", Food("Pizza", 1), 3, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.food.type + " " + std::to_string(c.max));
        Situation s;
        s.level = c.level;
        s.max = c.max;
        s.foods = {c.food};
        // Makes every id count as not done, so that only the food and the level numbers decide.
        s.emptyRecord = true;
        EXPECT_EQ(DueKey(c.country, s), c.key);
    }
    // An unknown country gives an empty chain and not an error, which is why its case above simply
    // finds no row.
    EXPECT_TRUE(CalendarChain("Atlantis").empty());
}
