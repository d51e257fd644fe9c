// The scripted player on New York's trucks: it wins each truck's first level on the authored targets, loses
// a level when it idles and declines the offer, and replays a level tap for tap under the same seed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/PopupUpgrade.h"
#include "engine/base/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/PlayLog.h"
#include "foundation/button/BaseButton.h"
#include "level/GameplayController.h"
#include "level/PopupConfirmBuySupportBooster.h"
#include "level/PopupLose.h"
#include "level/PopupOutOfGoal.h"
#include "level/PopupWin.h"
#include "retention/LivesManager.h"
#include "tests/app/ScriptedPlayerRig.h"

namespace {

using namespace PlayerKit;

// Opened in binary mode so that two logs are compared byte for byte, with no newline translation.
// A file that cannot be opened gives an empty string and no error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ScriptedPlayer, WinsTheFirstLevelOfEachTruckOnItsAuthoredTargets) {
    for (const Truck& truck : Trucks()) {
        SCOPED_TRACE(Engine::EnumName(truck.restaurant));
        // A new rig for each truck gives each a new world, so the progress and coins won on one
        // truck do not count towards the next.
        TruckRig rig;
        ASSERT_TRUE(rig.Play(truck.restaurant, truck.firstLevel));
        auto* level = LevelRig::Level();
        ASSERT_TRUE(rig.PlayToTheEnd()) << "the level never ended";
        const auto& outcome = rig.player->outcome();
        EXPECT_TRUE(outcome.won);
        EXPECT_TRUE(level->Win.IsLive()) << "ended through the level's own win";
        EXPECT_GT(outcome.served, 0);
        // The target is read from the level's own data and not written here as a number: the
        // second mission of the first tier, which is the one a new player's level is played on.
        EXPECT_GE(outcome.coins, rig.LevelData(truck.restaurant, truck.firstLevel).levelMission[0].mission[1].value);

        // The record is looked up by the restaurant's numeric id, which TruckRig::Open stored when
        // the level was started. Null means that no result was written for this level, so it is
        // checked before the fields are read.
        const RestaurantLevel* record = TruckRig::Record(truck.restaurant, truck.firstLevel);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->state, "Easy");
        EXPECT_EQ(record->star, 1);
        EXPECT_EQ(outcome.stars, 1);
        EXPECT_EQ(ScriptedPlayer::Describe(outcome), "won, 1 star, " + std::to_string(outcome.coins) + " coins, " +
                                                         std::to_string(outcome.served) + " customers served");
        EXPECT_EQ(record->loseStreak, 0);
        // What the map flies in is carried in the player document, which the win saved.
        EXPECT_EQ(UserDatabaseController::UserTempSecondaryCurrency(), level->_currentCoin);
        // back() on an empty vector is undefined, so this check has to stop the test first. The
        // last entry is 1 after a win, and the idle test below expects -1 after a loss.
        ASSERT_FALSE(UserDatabaseController::UserTempPreviousGameState().empty());
        EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState().back(), 1);
        // Winning moves the progress on by one level: from 1 to 2 for DonutTruck, from 71 to 72
        // for SteakGrillTruck.
        EXPECT_EQ(UserDatabaseController::UserAssetMaxMapLevel(), truck.firstLevel + 1);
    }
}

TEST(ScriptedPlayer, IdleAndDecliningTheOfferLosesALifeAndTheLosePopupOpensTheTrucksBoard) {
    TruckRig rig;
    constexpr auto kBurger = GD::ERestaurant::BurgerTruck;
    ScriptedPlayer::Settings idle;
    idle.idle = true;
    ASSERT_TRUE(rig.Play(kBurger, 12, idle));  // a Time level
    // Read after the level has started and before it ends, so the difference of one further down
    // is the cost of the loss alone.
    const int lives = LevelRig::Lives()->lives;
    ASSERT_TRUE(rig.PlayToTheEnd(200));
    auto* level = LevelRig::Level();
    EXPECT_FALSE(rig.player->outcome().won);
    EXPECT_EQ(rig.player->taps(), 1) << "idle: only the offer's decline was tapped";
    ASSERT_TRUE(level->Lose.IsLive());
    EXPECT_EQ(LevelRig::Lives()->lives, lives - 1);
    EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState().back(), -1);
    const RestaurantLevel* record = TruckRig::Record(kBurger, 12);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->loseStreak, 1);
    EXPECT_EQ(record->star, 0);

    rig.kit.world.RunFor(1);
    ASSERT_TRUE(ScriptedPlayer::TapObject(level->Lose->buttonUpgrade->gameObject()));
    auto& board = LevelRig::Popups()->menuFallback.Upgrade;
    // Workers are waited for on every frame, so that loading done on their threads is finished
    // before the board is looked at. IsLive comes first because the object may be read only
    // through a live reference.
    auto shown = [&] {
        Engine::WaitForWorkers();
        return board.IsLive() && board->gameObject().activeSelf();
    };
    ASSERT_TRUE(rig.kit.world.RunUntil(shown, 3)) << "the upgrade board";
    EXPECT_EQ(board->CurrentRestaurant, kBurger);
}

TEST(ScriptedPlayer, AcceptingTheTimeOfferPaysWithTheBoosterInStockOrWithDiamondsAndPlaysOn) {
    // Two ways to pay for the same offer. Each case starts with just enough of one means and none
    // of the other, so both balances are zero after payment: one booster becomes none, or 35
    // diamonds become none.
    struct Case {
        const char* name;
        int bonusTime;
        std::int64_t diamonds;
    };
    for (const Case& c : {Case{"a booster in stock", 1, 0}, Case{"none: bought for 35 diamonds", 0, 35}}) {
        SCOPED_TRACE(c.name);
        TruckRig rig;
        // The setter takes a change and not a new total, so the wanted stock minus the present one
        // is passed: with 3 in stock and 1 wanted that is -2. The diamonds are set in the same way
        // below.
        UserDatabaseController::SetUserAssetBooster(
            "BonusTime", c.bonusTime - UserDatabaseController::UserAssetBoosterValue("BonusTime"));
        UserDatabaseController::UpdateUserAssetPrimaryCurrency(c.diamonds -
                                                               UserDatabaseController::UserAssetPrimaryCurrency());
        ScriptedPlayer::Settings settings;
        // An idle player serves nobody, so the time runs out and the offer comes up. With Accept
        // set, taking the offer is its one tap, which the condition below counts.
        settings.idle = true;
        settings.offers = ScriptedPlayer::Offers::Accept;
        ASSERT_TRUE(rig.Play(GD::ERestaurant::BurgerTruck, 12, settings));
        auto* level = LevelRig::Level();
        auto paid = [&] {
            return UserDatabaseController::UserAssetBoosterValue("BonusTime") == 0 &&
                   UserDatabaseController::UserAssetPrimaryCurrency() == 0 && rig.player->taps() == 1;
        };
        ASSERT_TRUE(rig.kit.world.RunUntil(paid, 200)) << "the offer was not taken";
        ASSERT_TRUE(rig.kit.world.RunUntil(
            [&] { return level->GameState == Panterra::Controller::EGameplayState::Playing; }, 5));
        EXPECT_FALSE(rig.player->outcome().ended);
        EXPECT_FALSE(level->Lose.IsLive());
        // Twenty seconds stay within the thirty that the offer adds, so an idle level must still
        // be running afterwards.
        rig.kit.world.RunFor(20);
        EXPECT_EQ(level->GameState, Panterra::Controller::EGameplayState::Playing) << "thirty more seconds";
    }
}

// The play log of one whole run of Donut level 1 by the scripted player, in a world of its own.
std::string PlayLogOfARun(int seed) {
    TruckRig rig;
    // Seeded after the rig is built and before the level starts, so random numbers drawn during
    // set-up cannot shift those of the level.
    Engine::Random::InitState(seed);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_TRUE(rig.Play(GD::ERestaurant::DonutTruck, 1));
    EXPECT_TRUE(rig.PlayToTheEnd());
    return ReadAll(Engine::PlayLog::File());
}

TEST(ScriptedPlayer, TheSameSeedGivesTheSamePlayLogAndAnotherSeedAnotherOne) {
    const std::string first = PlayLogOfARun(7);
    const std::string again = PlayLogOfARun(7);
    const std::string other = PlayLogOfARun(8);
    // Makes sure that the log has content, since two empty logs would also be equal.
    ASSERT_NE(first.find("\"tap\""), std::string::npos) << first.substr(0, 400);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
