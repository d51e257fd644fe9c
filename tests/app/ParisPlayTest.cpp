// The scripted player in Paris: it wins each restaurant's first level on the authored targets, plays each
// bonus level to its win popup, and, in the restaurants' sweeps, wins every level on Easy at the first
// attempt on the fixed seed.
#include <gtest/gtest.h>

#include <string>

#include "level/GameplayController.h"
#include "level/PopupWin.h"
#include "tests/app/ScriptedPlayerRig.h"

namespace {

using namespace PlayerKit;

// Plays the level as a new player who has reached it; the outcome, or a failure naming the level.
ScriptedPlayer::Outcome PlayLevel(GD::ERestaurant restaurant, int level) {
    TruckRig rig("Paris");
    // ASSERT macros need a function returning void, so failures are added by hand here.
    if (!rig.Play(restaurant, level)) {
        ADD_FAILURE() << "level " << level << " never ran";
        return {};
    }
    // No return here: the unfinished outcome still goes back, so that the caller can describe it.
    if (!rig.PlayToTheEnd()) ADD_FAILURE() << "level " << level << " never ended";
    const auto outcome = rig.player->outcome();
    const RestaurantLevel* record = TruckRig::Record(restaurant, level);
    // A lost level is left to the caller to report. For a won one, a missing record counts as not
    // played on Easy.
    if (outcome.won && (!record || record->state != "Easy"))
        ADD_FAILURE() << "level " << level << " was not played on Easy";
    // A copy, because the rig and its player end with this function.
    return outcome;
}

void WinEveryLevel(GD::ERestaurant restaurant) {
    int first = 0, last = 0;
    {
        // This rig only supplies the level range. Its block ends it before PlayLevel builds a rig
        // of its own for each level.
        TruckRig rig("Paris");
        ASSERT_TRUE(rig.dataLoaded);
        first = rig.Data(restaurant).startLevel;
        last = rig.Data(restaurant).endLevel;
    }
    for (int level = first; level <= last; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto outcome = PlayLevel(restaurant, level);
        // EXPECT, not ASSERT: a lost level is reported and the sweep goes on to `endLevel`, which
        // is included.
        EXPECT_TRUE(outcome.won) << ScriptedPlayer::Describe(outcome);
    }
}

}  // namespace

TEST(ParisPlayer, WinsTheFirstLevelOfEachRestaurantOnItsAuthoredTargets) {
    for (const Truck& r : Trucks("Paris")) {
        SCOPED_TRACE(Engine::EnumName(r.restaurant));
        TruckRig rig("Paris");
        ASSERT_TRUE(rig.Play(r.restaurant, r.firstLevel));
        ASSERT_TRUE(rig.PlayToTheEnd());
        const auto& outcome = rig.player->outcome();
        EXPECT_TRUE(outcome.won) << ScriptedPlayer::Describe(outcome);
        // The coins earned must reach the authored target, read from the level's own data so that
        // retuning it needs no change here.
        EXPECT_GE(outcome.coins, rig.LevelData(r.restaurant, r.firstLevel).levelMission[0].mission[1].value);
        EXPECT_EQ(outcome.stars, 1);
        EXPECT_EQ(UserDatabaseController::UserAssetCurrentCountry(), "Paris");
        // The star must also be in the saved record, not just in the player's outcome.
        const RestaurantLevel* record = TruckRig::Record(r.restaurant, r.firstLevel);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->star, 1);
    }
}

TEST(ParisPlayer, EachBonusLevelStartedThroughTheLevelStarterPlaysToItsWinPopup) {
    for (const Truck& r : Trucks("Paris")) {
        SCOPED_TRACE(Engine::EnumName(r.restaurant));
        TruckRig rig("Paris");
        ASSERT_TRUE(rig.dataLoaded);
        const GD::RestaurantData& data = rig.Data(r.restaurant);
        // The level is started through LevelStarter and not through the rig's Play, so progress
        // and the open restaurant are set up here first.
        TruckRig::Reach(data.endLevel);
        TruckRig::Open(r.restaurant);
        ASSERT_NE(LevelStarter::StartLevel(r.restaurant, data.bonusLevel), nullptr);
        ASSERT_TRUE(rig.kit.RunUntilPlaying(600));
        // Created once the level is playing; its outcome is read from the rig below.
        rig.player = ScriptedPlayer::Create({});
        ASSERT_TRUE(rig.PlayToTheEnd());
        EXPECT_TRUE(LevelRig::Level()->Win.IsLive()) << "a bonus level always ends in its win popup";
        // The popup alone would not show that the player did anything; at least one customer
        // served does.
        EXPECT_GT(rig.player->outcome().served, 0);
    }
}

// The sweeps have a suite name of their own, so a gtest filter can run or skip them apart from the
// shorter ParisPlayer tests.
TEST(ScriptedPlayerSweep, WinsEveryPatisserieTruckLevelOnEasyAtTheFirstAttempt) {
    WinEveryLevel(GD::ERestaurant::PatisserieTruck);
}

TEST(ScriptedPlayerSweep, WinsEveryCafeLevelOnEasyAtTheFirstAttempt) { WinEveryLevel(GD::ERestaurant::Cafe); }

TEST(ScriptedPlayerSweep, WinsEveryFineDiningLevelOnEasyAtTheFirstAttempt) {
    WinEveryLevel(GD::ERestaurant::FineDining);
}
