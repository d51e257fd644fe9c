/*
 * Checks how level results, map positions, upgrades, claims and tutorial steps change the current
 * player's saved records. The tests call the static UDB functions and then look at the live
 * document through references, or compare records as a whole. A level or bonus result goes into
 * the restaurant's record and into the country's score list, and for a player linked to Facebook
 * also to the leaderboard in the cloud. Such results count for the current country alone, so the
 * country set as current before a call decides whether it does anything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "tests/data/userdata/FacadeWorld.h"

namespace FacadeTesting {
namespace {

using Panterra::UserData::Score;
using Panterra::UserData::UserDatabaseError;
using Panterra::UserData::UserHighScore;
using Panterra::UserData::UserScore;

// Builds a record with the remaining fields, such as loseStreak and isShift, at their defaults.
// Comparing against it therefore also checks that an operation left those fields alone.
RestaurantLevel Level(int id, int star, int coin = 0, std::string state = "Easy") {
    RestaurantLevel l;
    l.id = id;
    l.star = star;
    l.coin = coin;
    l.state = std::move(state);
    return l;
}

// The accessors return references into the live document, so a test can prepare state directly.
// Truck(id) uses index id - 1, which relies on the restaurants lying in id order, and references
// to it end when the restaurant list grows or is cleared.
class Progress : public FacadeWorld {
protected:
    // The registered player: New York (id 1) with the trucks 1 DonutTruck, 2 BurgerTruck, 3, 4.
    Restaurant& Truck(int id) { return NewYork().restaurants.at(static_cast<std::size_t>(id - 1)); }
    UserHighScore& Scores() { return *Player().UserScoreData(); }
    // The document's progress and scores, to tell whether an operation changed anything.
    std::string Snapshot() { return Engine::ToJsonText(*Player().UserProgressData()) + Engine::ToJsonText(Scores()); }
    // Returns null when the country has no scores yet, so the caller must check before using the
    // result.
    const UserScore* ScoresOf(int countryId) {
        for (const auto& s : Scores().listHighScore)
            if (s.countryId == countryId) return &s;
        return nullptr;
    }
    // Adds a second country without making it current. Its level 5 has two stars, unlike the same
    // level in New York, so a lookup in the wrong country shows up.
    void AddParis() {
        Country paris;
        paris.id = 2;
        paris.countryName = "Paris";
        Restaurant r("Cafe");
        r.id = 1;
        r.levels = {Level(5, 2)};
        paris.restaurants.push_back(r);
        Player().UserProgressData()->AddNewCountry(paris);
    }
};

TEST_F(Progress, ALevelResultIsStoredAsGivenInTheLevelAndTheScores) {
    UDB::SetUserLevelMapData(1, 2, 5, "Normal", 3, 300);
    // The second result hits the same record: three stars and 300 coins become one star and 100
    // coins. No best value is kept, in the level or in the scores.
    UDB::SetUserLevelMapData(1, 2, 5, "Easy", 1, 100);
    ASSERT_EQ(Truck(2).levels.size(), 1u);
    EXPECT_EQ(Truck(2).levels[0], Level(5, 1, 100, "Easy")) << "lower results overwrite higher ones";
    const UserScore* own = ScoresOf(1);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->listScore, (std::vector<Score>{{5, 100}}));

    // The scores are kept per country, so a result from truck 1 joins the list that truck 2
    // started: level 5 with 100 coins, then level 6 with 80.
    UDB::SetUserLevelMapData(1, 1, 6, "Hard", 2, 80);
    EXPECT_EQ(ScoresOf(1)->listScore, (std::vector<Score>{{5, 100}, {6, 80}}));
    EXPECT_EQ(Truck(1).levels.back(), Level(6, 2, 80, "Hard"));
    EXPECT_FALSE(Truck(1).levels.back().isShift);
}

TEST_F(Progress, AResultOutsideTheCurrentCountryOrItsRestaurantsChangesNothing) {
    AddParis();
    // The whole progress and the scores are compared as text, so a change in any saved field of
    // either would fail the test.
    const std::string before = Snapshot();
    UDB::SetUserLevelMapData(2, 1, 5, "Easy", 3, 999);  // Paris is not current
    UDB::SetUserLevelMapData(1, 9, 5, "Easy", 3, 999);  // no restaurant 9
    UDB::SetBonusLevelUserData(2, 1, 999);
    UDB::SetBonusLevelUserData(1, 9, 999);
    UDB::UpdateCountMatch(2, 1, 5);
    UDB::UpdateCountMatch(1, 9, 5);
    UDB::ResetCountMatch(2, 1, 5);
    UDB::ResetCountMatch(1, 9, 5);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Progress, TheFirstResultOfACountryStartsItsScoresWithAPlaceholderOfTheOtherKind) {
    Scores().listHighScore.clear();
    UDB::SetUserLevelMapData(1, 1, 4, "Easy", 2, 70);
    // The fields are country id, level scores and bonus scores. The level list gets level 4 with
    // 70 coins, and the bonus list, which has no result yet, starts with an entry of level 0 and 0
    // coins.
    EXPECT_EQ(Scores().listHighScore, (std::vector<UserScore>{{1, {{4, 70}}, {{0, 0}}}}));

    Scores().listHighScore.clear();
    // For a bonus result the score entry carries the restaurant id, here 3, in the place where a
    // level score carries the level.
    UDB::SetBonusLevelUserData(1, 3, 55);
    EXPECT_EQ(Scores().listHighScore, (std::vector<UserScore>{{1, {{0, 0}}, {{3, 55}}}}));
    // Restaurant 3 drops from 55 to 20 coins, as the latest result replaces the earlier one.
    // Restaurant 2 has no entry yet and is appended.
    UDB::SetBonusLevelUserData(1, 3, 20);
    UDB::SetBonusLevelUserData(1, 2, 40);
    EXPECT_EQ(ScoresOf(1)->listBonusScore, (std::vector<Score>{{3, 20}, {2, 40}}));
}

TEST_F(Progress, ABonusResultReplacesTheBonusRecordAndStampsTheTime) {
    // The old record has stars, coins and a state that all differ from the defaults, so anything
    // left over from it would be noticed.
    Truck(3).bonusLevel = Level(0, 3, 500, "Hard");
    // Moves the clock on before the result, so that a stamp taken at the start of the test would
    // not match. The check below needs an exact match, which holds because no world time passes in
    // between.
    world.RunFor(2);
    UDB::SetBonusLevelUserData(1, 3, 120);
    // The expected record is a default one with just the coins set: the three stars and the "Hard"
    // state do not survive a bonus result.
    RestaurantLevel onlyCoins;
    onlyCoins.coin = 120;
    EXPECT_EQ(Truck(3).bonusLevel, onlyCoins);
    EXPECT_EQ(UDB::UserAssetBonusLevelLastPlayedTime(), Engine::Clock::NowTicks());
}

TEST_F(Progress, EveryResultRefreshesTheLeaderboardOfALinkedFacebookPlayer) {
    UDB::SetUserFacebookId("1045", "Ann", "");
    UDB::SetUserLevelMapData(1, 1, 2, "Easy", 3, 40);
    auto board = Cloud("leaderboard/1045");
    ASSERT_TRUE(board);
    // The cloud text is parsed and compared as a record, so the leaderboard has to hold the full
    // score list and not just the latest result.
    EXPECT_EQ(Engine::FromJsonText<UserHighScore>(*board), Scores());

    UDB::SetBonusLevelUserData(1, 1, 15);
    board = Cloud("leaderboard/1045");
    ASSERT_TRUE(board);
    EXPECT_EQ(Engine::FromJsonText<UserHighScore>(*board), Scores());
}

TEST_F(Progress, LoseStreaksCountOnTheLevelRecord) {
    // No record of level 7 exists yet, so the call creates one with no stars, state "Easy" and a
    // streak of 1.
    UDB::UpdateCountMatch(1, 2, 7);
    ASSERT_EQ(Truck(2).levels.size(), 1u);
    RestaurantLevel created = Level(7, 0, 0, "Easy");
    created.loseStreak = 1;
    EXPECT_EQ(Truck(2).levels[0], created) << "a level never played starts with one loss";
    UDB::UpdateCountMatch(1, 2, 7);
    EXPECT_EQ(UDB::GetTotalMatch(1, 2, 7), 2);
    UDB::ResetCountMatch(1, 2, 7);
    EXPECT_EQ(UDB::GetTotalMatch(1, 2, 7), 0);

    // An unknown restaurant or a country that is not current answers 1 without an error. A known
    // restaurant without a record of the level throws instead, so callers must make sure the level
    // has been recorded.
    EXPECT_EQ(UDB::GetTotalMatch(1, 9, 7), 1) << "no such restaurant";
    EXPECT_EQ(UDB::GetTotalMatch(2, 2, 7), 1) << "another country";
    EXPECT_THROW(UDB::GetTotalMatch(1, 2, 8), UserDatabaseError);
    EXPECT_THROW(UDB::ResetCountMatch(1, 2, 8), UserDatabaseError);
}

TEST_F(Progress, TheTierIsTheStarsOfTheFirstSavedRecordOfTheLevel) {
    Truck(1).levels = {Level(5, 3)};
    // Level 5 is in both trucks, with three stars and one star. The restaurants are searched in
    // order, so New York gives 3, not the lowest or the latest value.
    Truck(2).levels = {Level(5, 1), Level(6, 2)};
    AddParis();
    struct Case {
        const char* country;
        int level;
        int tier;
    };
    // Where there is no record the tier falls back to 1, for the unplayed level 7 as well as for
    // the unknown country Rome.
    const Case cases[] = {
        {"NewYork", 5, 3}, {"NewYork", 6, 2}, {"NewYork", 7, 1}, {"Paris", 5, 2}, {"Rome", 5, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(UDB::GetLevelTier(c.country, c.level), c.tier) << c.country << " " << c.level;
}

TEST_F(Progress, TheShiftMarkGoesToTheDrawnLevelOfTheSection) {
    for (int id = 9; id <= 15; ++id) Truck(1).levels.push_back(Level(id, 1));
    for (int seed : {0, 1, 7, 42, 2026}) {
        // Two marks are set before each draw: 15 lies in the section and must go, 9 lies outside
        // it and must stay.
        for (auto& l : Truck(1).levels) l.isShift = l.id == 15 || l.id == 9;
        Engine::Random::InitState(seed);
        // A second generator with the same seed repeats the draw that SetShiftLevel takes from the
        // global one. This holds as long as SetShiftLevel makes that draw first and with the same
        // range.
        Engine::Random::Generator same(seed);
        // The upper bound of an integer range is left out, so 10 to 15 draws from 10 to 14. Level
        // 15 can lose its mark but not receive it in this section.
        const int expected = same.Range(10, 15);
        UDB::SetShiftLevel(10, 15);

        std::set<int> marked;
        for (const auto& l : Truck(1).levels)
            if (l.isShift) marked.insert(l.id);
        EXPECT_EQ(marked, (std::set<int>{9, expected})) << "seed " << seed << ": level 15 is cleared, 9 kept";
        EXPECT_GE(expected, 10);
        EXPECT_LE(expected, 14);
        EXPECT_EQ(UDB::GetShiftLevelInThisPath(10, 15), expected);
    }
    // With no marked level between 16 and 30 the answer is 0, which is no level id used here.
    EXPECT_EQ(UDB::GetShiftLevelInThisPath(16, 30), 0);

    UDB::SetShiftLevel(12, 12);
    EXPECT_EQ(UDB::GetShiftLevelInThisPath(12, 12), 12) << "an empty range draws its start";
}

TEST_F(Progress, APathIsFullOnlyBelowTheHighestLevelWithThreeStarsEverywhere) {
    for (int id = 10; id <= 15; ++id) Truck(1).levels.push_back(Level(id, 3));
    struct Case {
        const char* name;
        int nextMapLevel;
        int weakLevel;  // a level of the section left at two stars, or 0
        bool full;
    };
    // With the section 10 to 15, a next level of 15 is not enough, since the end must lie below
    // it; 16 is. Level 12 at two stars then spoils the section, while level 9 lies outside it and
    // does not matter.
    const Case cases[] = {
        {"the end is the highest reached level", 15, 0, false},
        {"all three stars below the highest level", 16, 0, true},
        {"one level of the section at two stars", 16, 12, false},
        {"a weak level outside the section", 16, 9, true},
    };
    Truck(2).levels = {Level(9, 3)};
    for (const auto& c : cases) {
        UDB::SetNextLevelMap(c.nextMapLevel);
        // The stars are set anew in each round, so a weak level does not carry over to the next
        // case. A weakLevel of 0 matches no record and leaves three stars everywhere.
        for (auto* r : {&Truck(1), &Truck(2)})
            for (auto& l : r->levels) l.star = l.id == c.weakLevel ? 2 : 3;
        EXPECT_EQ(UDB::IsThisPathMaxLevelAll(10, 15), c.full) << c.name;
    }

    // Without restaurants there is no record that could fail, and the result is true even though
    // the next level is just 1.
    NewYork().restaurants.clear();
    UDB::SetNextLevelMap(1);
    EXPECT_TRUE(UDB::IsThisPathMaxLevelAll(10, 15)) << "a country without restaurants";
}

TEST_F(Progress, TheCheatRecordsEarlierLevelsWhereTheTargetLevelIsMissing) {
    Truck(1).levels = {Level(2, 3, 90), Level(4, 2)};
    Truck(2).levels = {Level(5, 3)};
    // Jumping to level 4 makes it the current level and sets the highest one to 5, one above the
    // target.
    UDB::SetUserLevelCheat(4);
    EXPECT_EQ(UDB::UserAssetMaxMapLevel(), 5);
    EXPECT_EQ(UDB::UserAssetCurrentMapLevel(), 4);
    EXPECT_EQ(Truck(1).levels, (std::vector<RestaurantLevel>{Level(2, 3, 90), Level(4, 2)})) << "has level 4";
    // Truck 2 has no level 4, so levels 1 to 3 are added with one star each, behind the level 5 it
    // already had. The list is not sorted by id.
    EXPECT_EQ(Truck(2).levels, (std::vector<RestaurantLevel>{Level(5, 3), Level(1, 1), Level(2, 1), Level(3, 1)}));

    // Now truck 1 lacks the target. Levels 1 to 4 are written: 2 and 4 are reset in place, so
    // level 2 falls from three stars and 90 coins to one star and none, and 1 and 3 are appended.
    UDB::SetUserLevelCheat(5);
    EXPECT_EQ(Truck(1).levels, (std::vector<RestaurantLevel>{Level(2, 1), Level(4, 1), Level(1, 1), Level(3, 1)}))
        << "existing records are overwritten";
    EXPECT_EQ(Truck(2).levels.size(), 4u) << "has level 5";
}

TEST_F(Progress, CountriesAreFoundByNameAndAddedById) {
    EXPECT_EQ(UDB::GetLastCountryName(), "NewYork");
    // Comparing addresses shows that the lookup gives the saved record itself, so a change through
    // the pointer changes the save.
    EXPECT_EQ(UDB::GetCountryDataByID(1), &NewYork());
    EXPECT_EQ(UDB::GetCountryDataByID(2), nullptr);

    Country paris;
    paris.id = 2;
    paris.countryName = "Paris";
    // An id that is not saved yet adds the country and makes it current in one call.
    UDB::SetUserCountryStateByData(paris);
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "Paris");
    EXPECT_EQ(UDB::UserCountryId(), 2);
    EXPECT_EQ(&UDB::GetLastCountryData(), UDB::UserAssetCurrentCountryData());
    EXPECT_EQ(UDB::GetLastCountryName(), "Paris");

    // A saved id under another name: the current country moves to a name without a record.
    Country renamed;
    renamed.id = 1;
    renamed.countryName = "Gotham";
    // Id 1 is already saved, so nothing is added and the count stays at 2, but the current name
    // still becomes "Gotham". As the current country is looked up by name, the pointer getter
    // gives null and the calls that need a record throw.
    UDB::SetUserCountryStateByData(renamed);
    EXPECT_EQ(Player().UserProgressData()->countries.size(), 2u);
    EXPECT_EQ(UDB::UserAssetCurrentCountry(), "Gotham");
    EXPECT_EQ(UDB::UserAssetCurrentCountryData(), nullptr);
    EXPECT_THROW(UDB::UserCountryId(), UserDatabaseError);
    EXPECT_THROW(UDB::UserAssetCurrentMapLevel(), UserDatabaseError);
    EXPECT_THROW(UDB::SetUserAssetFood("Donut", 2), UserDatabaseError);

    Player().UserProgressData()->countries.clear();
    // Without countries the name getter can answer with an empty string, while the data getter
    // returns a reference and has to throw.
    EXPECT_EQ(UDB::GetLastCountryName(), "");
    EXPECT_THROW(UDB::GetLastCountryData(), UserDatabaseError);
}

TEST_F(Progress, RestaurantsAreMadeOnFirstUseAndOverwrittenByName) {
    EXPECT_EQ(UDB::UserAssetCurrentRestaurant(), "DonutTruck");
    EXPECT_EQ(UDB::UserAssetCurrentRestaurantData(), &Truck(1));
    // The first call creates the restaurant and selects it, and the second finds it by name. The
    // four trucks plus one make five.
    UDB::SetUserAssetCurrentRestaurant("Cafe");
    UDB::SetUserAssetCurrentRestaurant("Cafe");
    ASSERT_EQ(UDB::UserCountryRestaurantData().size(), 5u);
    EXPECT_EQ(UDB::UserCountryRestaurantData().back(), Restaurant("Cafe")) << "id 0, empty state, no levels";
    EXPECT_EQ(UDB::UserAssetCurrentRestaurantData(), &UDB::UserCountryRestaurantData().back());

    // A second entry of the same name is added on purpose: overwriting replaces each match, at
    // index 4 and 5, and does not stop at the first.
    NewYork().restaurants.push_back(Restaurant("Cafe"));
    Restaurant replacement("Cafe");
    replacement.id = 8;
    replacement.levels = {Level(1, 2)};
    UDB::OverWriteRestaurantData(replacement, "Cafe");
    EXPECT_EQ(NewYork().restaurants[4], replacement);
    EXPECT_EQ(NewYork().restaurants[5], replacement);
    EXPECT_EQ(Truck(1).name, "DonutTruck");
}

TEST_F(Progress, TheMapPositionOfTheCurrentCountry) {
    UDB::SetUserAssetCurrentMapLevel(4);
    UDB::SetNextLevelMap(12);
    UDB::SetUserAssetCurrentMapLevelUnlock(10);
    UDB::UpDateScrollCurrentPositionX(0.5f);
    UDB::SetBonusLevelLastPlayedTime(99);
    EXPECT_EQ(NewYork().currentMapLevel, 4);
    EXPECT_EQ(NewYork().nextMapLevel, 12);
    EXPECT_EQ(NewYork().nextMapLevelToUnlockNextPath, 10);
    EXPECT_FLOAT_EQ(UDB::UserAssetCurrentScrollPositionX(), 0.5f);
    EXPECT_EQ(NewYork().bonusLevelLastPlayedTime, 99);
    // The smaller of the next level and the unlock level counts: 12 and 10 give 10, and after the
    // next level drops to 7 the answer is 7.
    EXPECT_EQ(UDB::GetMaxMapLevel(), 10);
    UDB::SetNextLevelMap(7);
    EXPECT_EQ(UDB::GetMaxMapLevel(), 7);
    EXPECT_EQ(UDB::UserAssetCurrentMapLevelUnlock(), 10);
}

TEST_F(Progress, RewardClaimsBelongToTheCurrentCountry) {
    EXPECT_EQ(UDB::GetRewardUnlockLevelData(1, 3), nullptr);
    UDB::SetUserRewardUnlockLevelData(1, 3, true);
    UDB::SetUserRewardUnlockLevelData(1, 4, false);
    // Level 3 is already listed, so its flag goes back from true to false and the entry keeps its
    // place. The claim for country 2 is dropped, because country 1 is current.
    UDB::SetUserRewardUnlockLevelData(1, 3, false);
    UDB::SetUserRewardUnlockLevelData(2, 5, true);  // not the current country
    using Claim = Panterra::UserData::UserRewardUnlockLevel;
    EXPECT_EQ(NewYork().rewardUnlocks, (std::vector<Claim>{{3, false}, {4, false}}));
    ASSERT_NE(UDB::GetRewardUnlockLevelData(1, 4), nullptr);
    EXPECT_EQ(UDB::GetRewardUnlockLevelData(1, 4)->id, 4);
    EXPECT_EQ(UDB::GetRewardUnlockLevelData(2, 4), nullptr);
}

TEST_F(Progress, UpgradeLevelsAreKeptPerType) {
    UDB::SetUserAssetFood("Donut", 1);
    // The second call replaces the level 1 of the same food with 3 instead of adding an entry.
    UDB::SetUserAssetFood("Donut", 3);
    UDB::SetUserAssetMachine("DonutFryer", 2);
    UDB::SetUserAssetMachine("Coca", 1);
    using Entry = Panterra::GameData::StringIntSerialize;
    EXPECT_EQ(UDB::UserAssetFoods(), (std::vector<Entry>{{"Donut", 3}}));
    EXPECT_EQ(UDB::UserAssetMachines(), (std::vector<Entry>{{"DonutFryer", 2}, {"Coca", 1}}));
    EXPECT_TRUE(UDB::UserAssetHasFood("Donut"));
    EXPECT_FALSE(UDB::UserAssetHasFood("DonutFryer")) << "foods and machines are apart";
    EXPECT_TRUE(UDB::UserAssetHasMachine("Coca"));
    EXPECT_EQ(UDB::GetMachineLevel("DonutFryer"), 2);
    // Asking for the level of a machine that was not upgraded throws, so callers should ask
    // UserAssetHasMachine first.
    EXPECT_THROW(UDB::GetMachineLevel("Oven"), UserDatabaseError);

    // With duplicates (an older save may hold some) the first entry is the one that counts.
    NewYork().machineUpgrade.push_back({"Coca", 5});
    // The setter and the getter both stop at the first "Coca". It goes from 1 to 4, and the
    // duplicate with 5 stays in the list unread.
    UDB::SetUserAssetMachine("Coca", 4);
    EXPECT_EQ(UDB::UserAssetMachines(), (std::vector<Entry>{{"DonutFryer", 2}, {"Coca", 4}, {"Coca", 5}}));
    EXPECT_EQ(UDB::GetMachineLevel("Coca"), 4);
}

TEST_F(Progress, TutorialStepsAreAddedOnceAndFinishedByName) {
    EXPECT_FALSE(UDB::IsTutorialStarted());
    UDB::AddTutorialStep("level1");
    // Adding a step again leaves a single entry, as the list compared below shows.
    UDB::AddTutorialStep("level1");
    EXPECT_TRUE(UDB::IsTutorialStarted());
    EXPECT_FALSE(UDB::IsTutorialStepFinish("level1"));
    // Finishing a step that was not added creates it as done, so a missed AddTutorialStep does not
    // lose the progress. Finishing "level1" changes its existing entry.
    UDB::SetTutorialStepFinish("level2");
    UDB::SetTutorialStepFinish("level1");
    using Step = Root::Scripts::ScriptDatas::UserData::TutorialStep;
    EXPECT_EQ(Player().UserTutorialData()->tutorialSteps, (std::vector<Step>{{"level1", true}, {"level2", true}}));
    EXPECT_TRUE(UDB::IsTutorialStepFinish("level2"));
    EXPECT_FALSE(UDB::IsTutorialStepFinish("level3"));

    // Any done entry of that name counts.
    Player().UserTutorialData()->tutorialSteps = {{"boost", false}, {"boost", true}};
    EXPECT_TRUE(UDB::IsTutorialStepFinish("boost"));

    UDB::ClearTutorial();
    EXPECT_FALSE(UDB::IsTutorialStarted());
    // Without a current player the question is answered with false and does not throw, so it can
    // be asked before a player is loaded.
    MainPlayerData::currentPlayer.reset();
    EXPECT_FALSE(UDB::IsTutorialStarted());
}

}  // namespace
}  // namespace FacadeTesting
