#include <gtest/gtest.h>

#include <climits>

#include "data/userdata/UserDatabaseController.h"
#include "engine/task/Routines.h"
#include "tests/level/LevelWorld.h"

namespace LevelTesting {
namespace {

using LevelControllerTest = LevelWorld;

TEST_F(LevelControllerTest, TheVipBonusCascadesWithASinglePrecisionCarry) {
    data->EMissionTier2 = GD::EMission::Coin;
    data->MissionTier2 = {"Coin", 500};
    Load();
    Begin();
    UserDatabaseController::SetUserCoinIncreasePercent(10);
    level->UpdateCoin(100);
    EXPECT_EQ(level->_currentCoin, 111);
    EXPECT_NEAR(level->increaseByVip, 0.1f, 1e-6f);
    EXPECT_EQ(ui->sliderValue, 111);
    EXPECT_EQ(ui->sliderTarget, 500);

    level->_currentCoin = 0;
    level->increaseByVip = 0;
    booster->IsUsingDoubleCoin.Value(true);
    level->UpdateCoin(100);
    EXPECT_EQ(level->_currentCoin, 222);
    EXPECT_NEAR(level->increaseByVip, 0.1f, 1e-6f);

    // Nothing that does not raise the count changes anything, the carry included.
    for (int value : {0, -5}) {
        level->UpdateCoin(value);
        EXPECT_EQ(level->_currentCoin, 222);
        EXPECT_NEAR(level->increaseByVip, 0.1f, 1e-6f);
    }
    level->_currentCoin = INT_MAX - 5;
    level->UpdateCoin(10);
    EXPECT_EQ(level->_currentCoin, INT_MAX - 5);

    // A percent of 100 or more adds its one bonus and stops.
    booster->IsUsingDoubleCoin.Value(false);
    level->_currentCoin = 0;
    level->increaseByVip = 0;
    UserDatabaseController::SetUserCoinIncreasePercent(150);
    level->UpdateCoin(10);
    EXPECT_EQ(level->_currentCoin, 25);

    // Combo coins count apart, doubled too; likes count only on Like levels.
    UserDatabaseController::SetUserCoinIncreasePercent(0);
    booster->IsUsingDoubleCoin.Value(true);
    level->UpdateComboCoin(5);
    EXPECT_EQ(level->_currentComboCoin, 10);
    EXPECT_EQ(level->_currentCoin, 35);
    level->UpdateLike();
    EXPECT_EQ(level->_currentLike, 0);
    EXPECT_EQ(level->CurrentMisionPregress(), 35);
}

TEST_F(LevelControllerTest, LikeAndDishLevelsCountAndPayByTheirRate) {
    data->EMissionTier2 = GD::EMission::Dish;
    data->MissionTier2 = {"Dish", 12};
    data->coinPerDish = 7;
    data->coinPerLike = 3;
    Load();
    Begin();
    EXPECT_EQ(level->CoinOfLikeDishMission, 7);
    EXPECT_EQ(data->NumberFoodInOrderMissionDish.size(), 10u);  // one count per customer
    level->UpdateDish();
    level->UpdateDish();
    level->UpdateLike();
    EXPECT_EQ(level->_currentDish, 2);
    EXPECT_EQ(level->_currentLike, 0);
    EXPECT_EQ(ui->sliderValue, 2);
    EXPECT_EQ(ui->sliderTarget, 12);
    EXPECT_EQ(level->CurrentMisionPregress(), 2);
    level->UpdateCoin(5);  // coins of a Dish level do not touch the mission bar
    EXPECT_EQ(ui->sliderValue, 2);
}

TEST_F(LevelControllerTest, TheLevelTimerShowsTheClosingSignBetweenSevenAndEightAndStandsStillUnderTheLollipop) {
    TimeLevel(10);
    Load();
    Begin();
    EXPECT_EQ(data->TotalOrder, 0);
    world.RunFor(1);
    EXPECT_EQ(ui->missionValue, 8);
    // The lollipop holds the level's clock.
    booster->_isUsingLollipop = true;
    world.Step();
    const float held = level->CurrentTime()->GetRemainTime();
    world.RunFor(3);
    EXPECT_NEAR(level->CurrentTime()->GetRemainTime(), held, 1e-4f);
    booster->_isUsingLollipop = false;
    world.RunFor(6);
    // One request at every update while 7 <= r < 8: about a second of frames, none below 7.
    ASSERT_GE(ui->closedAt.size(), 58u);
    EXPECT_LE(ui->closedAt.size(), 62u);
    const float first = ui->closedAt.front(), last = ui->closedAt.back();
    EXPECT_LT(last - first, 1.0f);
    EXPECT_GT(level->CurrentTime()->GetRemainTime(), 0);
    world.RunFor(3.5f);
    // Time up with nobody present: the level pauses and the end check runs; this level has no target, so it
    // is won.
    EXPECT_EQ(level->GameState, EGameplayState::NotPlaying);
    EXPECT_EQ(Panterra::UserData::UserDatabaseController::UserTempPreviousGameState(), (std::vector<int>{1}));
}

TEST_F(LevelControllerTest, ABonusLevelShowsElapsedSecondsAgainstTheLength) {
    TimeLevel(30);
    data->MissionTier3 = GD::StringIntSerialize{"Bonus", 1};
    Load();
    Begin();
    world.RunFor(2.5f);
    EXPECT_EQ(ui->sliderValue, 2);
    EXPECT_EQ(ui->sliderTarget, 30);
    EXPECT_EQ(ui->missionValue, -1);
}

TEST_F(LevelControllerTest, PauseAndContinueHoldTheListsTheCountdownsTheRoutineAndThePlayingTime) {
    Load();
    Begin();
    EXPECT_EQ(Engine::Routines::CountByTag("spawn_customer"), 1);
    world.RunFor(4);  // spawning has begun: one countdown pending
    ASSERT_EQ(spawner->ListCustomerFillingTimer().size(), 1u);
    auto* countdown = spawner->ListCustomerFillingTimer()[0];
    const float played = level->gameDuration;
    EXPECT_NEAR(played, 4, 0.05f);

    level->Pause();
    EXPECT_TRUE(level->IsPausePopupShowing());
    EXPECT_EQ(level->GameState, EGameplayState::NotPlaying);
    const float remain = countdown->GetRemainTime();
    world.RunFor(3);
    EXPECT_FLOAT_EQ(countdown->GetRemainTime(), remain);
    EXPECT_NEAR(level->gameDuration, played + 1.0f / 60, 1e-4f);  // the frame after the pause, no more
    level->Pause();                                               // the popup shows: nothing
    EXPECT_TRUE(level->IsPausePopupShowing());

    level->PauseContinueAction();
    EXPECT_FALSE(level->IsPausePopupShowing());
    EXPECT_EQ(level->GameState, EGameplayState::Playing);
    world.Step();
    EXPECT_LT(countdown->GetRemainTime(), remain);
    EXPECT_EQ(level->PauseTitleKey(), "pause_game_title");
    data->LevelData.level = 0;
    EXPECT_EQ(level->PauseTitleKey(), "pause_game_title_bonus");
}

TEST_F(LevelControllerTest, TheOpeningLoadsThePauseDecorationsAndFreesThePauseButtonAfterTheTutorial) {
    Load();
    tutorial->isTutorialPlaying = true;
    Begin();
    EXPECT_FALSE(level->gameplayUI->pauseButton->interactable);
    EXPECT_EQ(ui->calls.front(), "Init");
    world.Step();  // the addressable load ends on a later frame
    ASSERT_TRUE(level->pauseDecoSprites);
    EXPECT_EQ(level->pauseDecoSprites->pauseDecos,
              (std::vector<std::string>{"BurgerTruck_pause_deco_left", "BurgerTruck_pause_deco_right"}));
    auto* canvas = level->gameplayUI->canvas.Get();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    EXPECT_EQ(canvas->sortingOrder, 100);
    world.RunFor(1);
    EXPECT_FALSE(level->gameplayUI->pauseButton->interactable);
    tutorial->isTutorialPlaying = false;
    world.Step();
    EXPECT_TRUE(level->gameplayUI->pauseButton->interactable);

    // The booster flags are heard from 1 s into the level.
    booster->IsUsingDoubleCoin.Value(true);
    booster->IsUsingFreezeCombo.Value(true);
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"Init", "DoubleProfit", "FreezeCombo"}));
}

TEST_F(LevelControllerTest, AFailedPauseDecorationLoadStillGivesATappablePauseButton) {
    data->restaurant = static_cast<GD::ERestaurant>(99);  // no such restaurant: no "_PauseDeco" asset
    Load();
    Begin();
    world.Step();  // the addressable load fails on a later frame
    world.ExpectLogged(Engine::LogLevel::Error, "addressable '99_PauseDeco' could not be loaded");
    world.ExpectLogged(Engine::LogLevel::Error, "the pause pictures '99_PauseDeco' did not load");
    EXPECT_FALSE(level->pauseDecoSprites);
    EXPECT_TRUE(level->gameplayUI->pauseButton->interactable);
    world.RunFor(6);
    EXPECT_GE(data->TotalCustomerSpawned, 1);  // the level goes on
}

TEST_F(LevelControllerTest, LeavingThroughThePausePopupConsumesALifeAndRecordsALoss) {
    Load();
    Begin();
    UserDatabaseController::ClearUserTempPreviousGameState();
    level->ForceQuit();
    EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState(), (std::vector<int>{-1}));
}

}  // namespace
}  // namespace LevelTesting
