// The calendar over the authored content: where each New York row first starts for a player who plays the
// levels in order and finishes every tutorial shown, against the levels the content was made for; and which
// tutorial keys have no step asset yet (listed, for whoever authors them).
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/MenuController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/RestaurantData.h"
#include "data/gamedata/UserDefault.h"
#include "data/remote/RemoteConfigDefaults.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/Assets.h"
#include "engine/testing/TestWorld.h"
#include "tutorial/TutorialCalendar.h"

using namespace VeloraModule::Tutorial;
using Panterra::GameData::RestaurantData;

namespace {

// Runs the menu's own level loading inside the given world and hands back a copy of its restaurant
// list. The player is registered just for the load and reset before the return, so the calendar
// walk runs with no current player and takes its facts from the levels alone. If the load does not
// finish, the list comes back as it stands, and the caller's check for an empty list is what stops
// the test.
std::vector<RestaurantData> LoadNewYork(Engine::TestWorld& world) {
    Panterra::UserData::MainPlayerData::currentPlayer = std::make_shared<Panterra::UserData::MainPlayerData>(
        Panterra::UserData::MainPlayerData::Register("calendar_test", Panterra::GameData::UserDefault{}));
    Panterra::DataHelper::FirebaseHandler::isDataFetch = true;  // no server values: the assets stand
    auto* menu = Engine::GameObject::Create("Menu")->AddComponent<Panterra::Controller::MenuController>();
    menu->InitializeDataLevel();
    // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and so do
    // not compile in a function that returns one.
    EXPECT_TRUE(world.RunUntil([&] { return menu->IsDataLoaded(); }, 5));
    auto restaurants = menu->restaurantDatas;
    Panterra::UserData::MainPlayerData::currentPlayer.reset();
    return restaurants;
}

// Searches the remote config defaults for the switch by name. A name that has no default counts as
// off, so its row is passed over in the walk without failing the test. A default that is not a
// bool makes std::get throw.
bool DefaultOn(const std::string& tutorialSwitch) {
    for (const auto& [key, value] : Panterra::DataHelper::RemoteConfigDefaults())
        if (key == tutorialSwitch) return std::get<bool>(value);
    return false;
}

// The key is first turned into its asset location, since existence is asked by location and not by
// key.
bool HasAsset(const std::string& key) { return Engine::Assets::Exists(Engine::Addressables::Locate(key)); }

// The keys the triggers after a win, at the pre-level popup and during a level ask for.
const char* const kTriggerKeys[] = {
    "tutorial/feature/bonus_level_played",
    "tutorial/feature/daily_gift",
    "tutorial/feature/replay_step1",
    "tutorial/feature/buy_booster_step1",
    "tutorial/complete_map_step1",
    "tutorial/feature/give_avoidburn",
    "tutorial/feature/give_double_coin",
    "tutorial/feature/give_helper",
    "tutorial/feature/give_instant_cook",
    "tutorial/feature/give_lollipop",
    "tutorial/feature/upgrade_step1",
    "tutorial/feature/give_avoidburn_start_level",
    "tutorial/feature/give_double_coin_start_level",
    "tutorial/feature/unlock_freeze_step1",
    "tutorial/feature/give_instant_cook_start_level",
    "tutorial/feature/give_helper_start_level",
    "tutorial/lose/first",
    "tutorial/lose/coin",
    "tutorial/lose/like",
    "tutorial/lose/dish",
    "tutorial/feature/throw_trash",
    "tutorial/lose/burn",
    "tutorial/lose/trash",
    "tutorial/lose/angry",
    "tutorial/booster/secondchance",
    "tutorial/feature/factory_cupcake",
};

}  // namespace

// Plays levels 1 to 110 in order and asks the calendar once per level for the row that is due.
// Each answer is fed back as done before the next level, so a row that loses to an earlier one on
// some level can still start on a later one.
TEST(TutorialCalendarContent, NewYorksRowsFirstStartOnTheLevelsTheCalendarWasAuthoredFor) {
    Engine::TestWorld world;
    const std::vector<RestaurantData> restaurants = LoadNewYork(world);
    ASSERT_FALSE(restaurants.empty());

    std::set<std::string> done;
    // Kept apart from the done set and handed to the calendar as its own fact: it is true until
    // the first row is recorded. If the donut row starts on level 1, level 2 is already asked with
    // a record that is not empty.
    bool emptyRecord = true;
    std::map<std::string, int> firstLevel;  // row id -> the level it started on
    for (int level = 1; level <= 110; ++level) {
        // Both pointers are set together when a level matches, so checking the level data alone
        // also covers the restaurant. They point into the loaded list, which must stay unchanged
        // during the walk.
        const RestaurantData* restaurant = nullptr;
        const Panterra::GameData::LevelData* data = nullptr;
        for (const auto& r : restaurants)
            for (const auto& l : r.levels)
                if (l.level == level) restaurant = &r, data = &l;
        ASSERT_NE(data, nullptr) << "no New York level " << level;
        ASSERT_FALSE(data->levelMission.empty());
        // Only the first mission set of the level is read; its missions, in order, become the
        // three tiers.
        const auto& missions = data->levelMission.front().mission;
        CalendarFacts facts;
        // The two are equal because this player never replays a level: the highest level reached
        // is the one being played.
        facts.level = facts.maxLevel = level;
        facts.foods = &restaurant->foodData;
        // A level with fewer than three missions leaves the remaining tiers as empty strings. With
        // two missions, for example, the first two tiers are filled and the third is "".
        facts.tier1 = missions.size() > 0 ? missions[0].key : "";
        facts.tier2 = missions.size() > 1 ? missions[1].key : "";
        facts.tier3 = missions.size() > 2 ? missions[2].key : "";
        CalendarRecord record;
        record.isEmpty = emptyRecord;
        record.isDone = [&](const std::string& id) { return done.count(id) > 0; };
        record.isOn = DefaultOn;
        record.hasStep = [](const std::string&) { return true; };  // where it would start, asset or not
        const CalendarRow* row = FirstDueRow(CalendarChain("NewYork"), facts, record);
        // A row without a done check would come up again whatever is recorded, so it is neither
        // marked done nor given a first level, and it leaves the record empty if it was empty.
        if (!row || row->noDoneCheck) continue;
        done.insert(row->id);
        emptyRecord = false;
        // emplace keeps an entry that is already there, so the first level stands even if the same
        // id came up again.
        firstLevel.emplace(row->id, level);
    }

    // The booster rows read the player's boosters and stock, which this walk does not play out: "-" there.
    std::cout << "New York in-level calendar (level: tutorial id; -: never, or a booster row not walked):\n";
    // Prints the whole chain in table order for a reader; nothing is checked here. Rows with an
    // empty id are left out, since the map is keyed by id.
    for (const CalendarRow& row : CalendarChain("NewYork"))
        if (!row.id.empty())
            std::cout << "  " << (firstLevel.count(row.id) ? std::to_string(firstLevel[row.id]) : "-") << ": " << row.id
                      << "\n";
    // Only these rows are held to a level. The others are just printed, so a change in their first
    // level does not fail the test.
    const std::map<std::string, int> authored = {
        {"new_restaurant/donut", 1},         {"feature/combo", 2},
        {"new_restaurant/burger", 11},       {"feature/pause", 14},
        {"new_restaurant/newyork_res3", 32}, {"new_restaurant/newyork_res4", 71},
    };
    for (const auto& [id, level] : authored) {
        SCOPED_TRACE(id);
        // Must come before the lookup below: operator[] on a missing id would insert it with level
        // 0 and report a wrong level instead of a row that never starts.
        ASSERT_TRUE(firstLevel.count(id)) << "never starts";
        EXPECT_EQ(firstLevel[id], level);
    }
}

// Missing assets are counted and listed but do not fail the test. What fails it is a key whose
// location the asset system would not accept.
TEST(TutorialCalendarContent, ListsTheTutorialKeysThatHaveNoStepAssetYet) {
    Engine::TestWorld world;
    // A list and not a set: a key used by several rows, or by a row and a trigger, counts once for
    // each use in both printed totals.
    std::vector<std::string> keys;
    for (const std::string& country : CalendarCountries())
        for (const CalendarRow& row : CalendarChain(country)) keys.push_back(row.key);
    keys.insert(keys.end(), std::begin(kTriggerKeys), std::end(kTriggerKeys));
    std::vector<std::string> missing;
    for (const auto& key : keys)
        if (!HasAsset(key)) missing.push_back(key);
    std::cout << missing.size() << " of " << keys.size() << " tutorial keys have no step asset:\n";
    for (const auto& key : missing) std::cout << "  " << key << "\n";
    // Puts the count into gtest's XML report as well, where it can be read without parsing the
    // printed list.
    RecordProperty("missing_step_assets", static_cast<int>(missing.size()));
    // Every key is one an asset can stand under.
    for (const auto& key : keys) EXPECT_TRUE(Engine::Assets::IsSafeKey(Engine::Addressables::Locate(key))) << key;
}
