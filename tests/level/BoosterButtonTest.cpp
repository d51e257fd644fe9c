/*
 * Checks the lollipop and cupcake buttons of the level screen against the player's stock. Open
 * sets up the player and the stock before the scene loads, then starts the level and stops the
 * customer spawner, so a customer is there only when a test places one. The tests press a button
 * and compare three things that should move together: the saved stock, the text and greyed icons,
 * and the booster's running state.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/CupcakeBooster.h"
#include "level/Customer.h"
#include "level/GameplayUI.h"
#include "level/LollipopBooster.h"
#include "tests/level/LevelWorld.h"

namespace LevelTesting {
namespace {

using Panterra::UserData::UserDatabaseController;

// The level screen's two booster buttons, in a NewYork level whose player has passed every threshold.
class BoosterButtonTest : public LevelWorld {
protected:
    void Open(int lollipops, int cupcakes) {
        // Level 40 and the 30 tickets below are well past the unlock points, which are level 26
        // for the lollipop and 18 tickets for the cupcake.
        MakePlayer(40, 40);
        UserDatabaseController::UpdateUserAssetCurrentTicket(30);
        UserDatabaseController::SetUserAssetBooster("Lollipop", lollipops);
        UserDatabaseController::SetUserAssetCurrentCupcake(cupcakes);
        TimeLevel(90);
        Load(Display::Scene);
        Begin();
        world.RunFor(3.1f);
        // A customer who walked in by chance would turn the tap with nobody to help into a valid
        // one.
        spawner->CancelSpawnCustomer();
        lollipop = display->lollipopBooster.Get();
        cupcake = display->cupcakeBooster.Get();
        ASSERT_TRUE(lollipop && cupcake);
    }
    static int Lollipops() { return UserDatabaseController::UserAssetBoosterValue("Lollipop"); }
    // This world has no save service: every stock change says so, on purpose.
    void TearDown() override {
        // Only errors with this text are taken out of the log; a different one stays there to be
        // noticed.
        Engine::LogSink::ConsumeAll(Engine::LogLevel::Error, [](std::string_view m) {
            return m.find("No UserDataController is running") != std::string_view::npos;
        });
    }
    LollipopBooster* lollipop = nullptr;
    CupcakeBooster* cupcake = nullptr;
};

TEST_F(BoosterButtonTest, ALollipopWithNobodyToHelpKeepsItsStockAndTheLevelRuns) {
    Open(2, 0);
    EXPECT_TRUE(lollipop->gameObject().activeSelf());
    EXPECT_EQ(lollipop->amountText->text, "2");
    EXPECT_FALSE(lollipop->plusObject->activeSelf());
    level->PauseJustPause(true);  // whatever held the level, a tap resumes it
    lollipop->ButtonCall();
    EXPECT_EQ(Lollipops(), 2);
    EXPECT_FALSE(booster->IsUsingLollipop());
    EXPECT_EQ(level->GameState, EGameplayState::Playing);

    // With someone to help, the same tap starts the booster and takes one: 2 becomes 1.
    StandingCustomer(1, {1});
    lollipop->ButtonCall();
    EXPECT_TRUE(booster->IsUsingLollipop());
    EXPECT_EQ(Lollipops(), 1);
    EXPECT_EQ(lollipop->amountText->text, "1");
    EXPECT_EQ(lollipop->iconLollipop->material, "grayscale") << "its icons are grey while it runs";
}

TEST_F(BoosterButtonTest, TheCupcakeCounterShowsTheStockOfTwentyFiveAndATapSendsOneAtATime) {
    Open(0, 3);
    EXPECT_EQ(cupcake->amountText->text, "3/25");
    EXPECT_EQ(cupcake->icon->material, "");
    StandingCustomer(1, {1});
    cupcake->ButtonCall();
    EXPECT_EQ(UserDatabaseController::UserAssetCurrentCupcake(), 2);
    EXPECT_EQ(cupcake->amountText->text, "2/25");
    cupcake->ButtonCall();  // the first is still in flight
    EXPECT_EQ(UserDatabaseController::UserAssetCurrentCupcake(), 2) << "the second keeps its cupcake";

    // Lets the first cupcake finish its flight, so that the lollipop alone can be the reason for
    // the next refusal.
    world.RunFor(1);
    // Set directly, which puts the lollipop in use without touching its stock or its button.
    booster->_isUsingLollipop = true;
    cupcake->ButtonCall();
    EXPECT_EQ(UserDatabaseController::UserAssetCurrentCupcake(), 2) << "not under the lollipop";
    booster->_isUsingLollipop = false;

    UserDatabaseController::SetUserAssetCurrentCupcake(0);
    // Writing the stock directly does not go through the button, so its display is refreshed by
    // hand.
    cupcake->ShowBoosterValue();
    EXPECT_EQ(cupcake->amountText->text, "0/25");
    EXPECT_EQ(cupcake->icon->material, "grayscale");
    EXPECT_EQ(cupcake->GetComponent<Engine::Image>()->material, "grayscale");
    // An empty stock must not start a flight, so the flag stays false.
    cupcake->ButtonCall();
    EXPECT_FALSE(booster->_isUsingCupCake);
}

TEST_F(BoosterButtonTest, LockedBoostersHideTheirButtons) {
    MakePlayer(1, 1);  // below every threshold, no tickets, no cupcakes
    TimeLevel(90);
    // The steps are written out here because Open would lift the player over the thresholds and
    // then insist on both buttons.
    Load(Display::Scene);
    Begin();
    EXPECT_FALSE(display->lollipopBooster->gameObject().activeSelf());
    EXPECT_FALSE(display->cupcakeBooster->gameObject().activeSelf());
}

}  // namespace
}  // namespace LevelTesting
