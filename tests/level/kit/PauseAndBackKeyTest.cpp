/*
 * Drives the back key, the pause popup and the quit question in a running level with simulated
 * keys and taps, then reads the result from the game state, the popup stack and the user's data.
 * Every test builds its own rig, so no pause, lost life or booster is handed on through it. An
 * input is followed by a few frames for its handler to act, and by a Settle before the next input,
 * because a popup needs time to show or hide. The last two tests follow a booster from a tick in
 * the pause popup, through Continue or a purchase, to the user's stock.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/BackButtonController.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "foundation/button/BaseButton.h"
#include "level/BoosterButtonPopup.h"
#include "level/BoosterController.h"
#include "level/BoosterPopupController.h"
#include "level/PauseDecoSprites.h"
#include "level/PopupConfirmBuyBooster.h"
#include "level/PopupPauseInGame.h"
#include "level/PopupQuitInGame.h"
#include "tests/level/kit/LevelKit.h"
#include "tutorial/TutorialController.h"

namespace {

using namespace LevelKit;
using Engine::KeyCode;
using Engine::InputSimulator::KeyPress;
using Panterra::Controller::EGameplayState;
using Panterra::UserData::UserDatabaseController;

// A kit level that is playing, with the back key's handler of the long-lived set.
struct PlayingLevel : LevelRig {
    // The checks here are EXPECT because a gtest ASSERT returns from its function, which a
    // constructor cannot do. A level that fails to start is therefore recorded and the test body
    // still runs, so read the first failure first.
    explicit PlayingLevel(int level = kTimeCoin) {
        EXPECT_NE(Start(level), nullptr);
        EXPECT_TRUE(RunUntilPlaying(60));  // the level data are prepared on a worker thread
        world.RunFor(0.5f);
    }
    // Returns once the key has been handled, not once the popup has finished moving; call Settle
    // before another Back.
    void Back() {
        KeyPress(KeyCode::Escape);
        world.Steps(3);
    }
    // Long enough for a popup to finish showing (or hiding) before the next key.
    void Settle() { world.RunFor(0.5f); }
    // Null until the popup is first shown. Closing only hides it, so ask activeSelf whether it is
    // open. It needs a level to exist, unlike Quit().
    PopupPauseInGame* Pause() { return Level()->PauseInGame.Get(); }
    // This popup is destroyed on closing, so null means closed, and a pointer kept from one
    // opening must not be used after it.
    PopupQuitInGame* Quit() { return Level() ? Level()->QuitInGame.Get() : nullptr; }
    std::size_t Stack() { return Popups()->stackPopup.size(); }
};

TEST(BackKey, PausesAPlayingLevelAndPressedAgainRunsThePausePopupsExit) {
    PlayingLevel kit;
    ASSERT_NE(kit.longLived->transform().Find("BackButton")->gameObject().GetComponent<BackButtonController>(), nullptr)
        << "it is one of the long-lived set";
    // Held over five frames, the key would show either mistake: acting on the press, or acting
    // once per frame.
    Engine::InputSimulator::KeyDown(KeyCode::Escape);
    kit.world.Steps(5);
    EXPECT_EQ(kit.Level()->GameState, EGameplayState::Playing) << "it acts on the release";
    Engine::InputSimulator::KeyUp(KeyCode::Escape);
    kit.world.Steps(3);
    ASSERT_NE(kit.Pause(), nullptr);
    EXPECT_TRUE(kit.Pause()->gameObject().activeSelf());
    EXPECT_EQ(kit.Level()->GameState, EGameplayState::NotPlaying);
    EXPECT_EQ(kit.Stack(), 1u) << "held over five frames, it acted once";

    kit.Settle();
    kit.Back();
    EXPECT_EQ(kit.Level()->GameState, EGameplayState::Playing) << "the pause popup's exit is Continue";
    kit.Settle();
    EXPECT_FALSE(kit.Pause()->gameObject().activeSelf());
    EXPECT_EQ(kit.Stack(), 0u);
}

TEST(BackKey, IsIgnoredDuringATutorialStepAndASingleSceneLoad) {
    struct Case {
        const char* what;
        void (*hold)(bool);
    };
    // The lambdas look their object up when called, not when the table is built, because each pass
    // of the loop has a new rig with objects of its own.
    const Case cases[] = {
        {"a tutorial step", [](bool on) { LevelRig::Resolve<TutorialController>()->isTutorialPlaying = on; }},
        {"a single-scene load", [](bool on) { LevelRig::Resolve<Loader>()->IsLoad = on; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayingLevel kit;
        c.hold(true);
        kit.Back();
        EXPECT_EQ(kit.Level()->GameState, EGameplayState::Playing);
        EXPECT_EQ(kit.Pause(), nullptr);
        // With the flag cleared the same key must pause, which proves that the flag held it back
        // and not a handler that was missing.
        c.hold(false);
        kit.Back();
        EXPECT_EQ(kit.Level()->GameState, EGameplayState::NotPlaying);
    }
}

TEST(BackKey, DuringALevelLoadFromTheMapItActsAsOnTheMap) {
    LevelRig kit;
    kit.loader->Load(kMenu, nullptr);
    ASSERT_TRUE(kit.world.RunUntil([&] { return Engine::SceneManager::GetActiveScene().name() == kMenu; }, 5));
    kit.world.RunFor(1);
    auto* back = kit.longLived->transform().Find("BackButton")->gameObject().GetComponent<BackButtonController>();
    // Start returns while the menu is still the active scene, and no frame runs from here to the
    // end, so the load cannot finish before the handler is called.
    ASSERT_NE(kit.Start(kCustomerCoin), nullptr);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene().name(), kMenu) << "the level is still loading";
    EXPECT_FALSE(kit.loader->IsLoad) << "a level load is no single-scene load";
    back->BackOnOtherScene();
    EXPECT_EQ(kit.Popups()->stackPopup.size(), 1u) << "with no popup open: the quit question";
}

TEST(PausePopup, TheBackKeyOnTheQuitPopupClosesOnlyItAndASecondResumesTheLevel) {
    PlayingLevel kit;
    kit.Level()->Pause();
    kit.Settle();
    ASSERT_TRUE(kit.Tap(kit.Pause()->buttonBackToMap));
    ASSERT_NE(kit.Quit(), nullptr);
    EXPECT_EQ(kit.Stack(), 2u);
    kit.Settle();

    kit.Back();
    kit.Settle();
    EXPECT_EQ(kit.Quit(), nullptr) << "closed is destroyed";
    EXPECT_EQ(kit.Stack(), 1u);
    EXPECT_TRUE(kit.Pause()->gameObject().activeSelf());
    EXPECT_EQ(kit.Level()->GameState, EGameplayState::NotPlaying);

    // One Back closes one popup: the first took the stack from 2 to 1, this one runs the pause
    // popup's exit. No menu load may be counted on the way.
    kit.Back();
    EXPECT_EQ(kit.Level()->GameState, EGameplayState::Playing);
    EXPECT_EQ(kit.menuLoads, 0);
}

TEST(PausePopup, QuittingThroughTheConfirmationCostsALifeAndALossAndEmptiesTheStack) {
    PlayingLevel kit;
    const int lives = kit.Lives()->lives;
    // A copy, so that the comparisons below are with the results as they were before the quit.
    const std::vector<int> results = UserDatabaseController::UserTempPreviousGameState();
    kit.Level()->Pause();
    kit.Settle();
    ASSERT_TRUE(kit.Tap(kit.Pause()->buttonBackToMap));
    kit.Settle();
    ASSERT_TRUE(kit.Tap(kit.Quit()->buttonExit));  // first the way back into the level: nothing taken
    kit.Settle();
    EXPECT_EQ(kit.Lives()->lives, lives);
    EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState(), results);

    ASSERT_TRUE(kit.Tap(kit.Pause()->buttonBackToMap));
    kit.Settle();
    ASSERT_NE(kit.Quit(), nullptr) << "a new confirmation";
    ASSERT_TRUE(kit.Tap(kit.Quit()->buttonOk));
    EXPECT_EQ(kit.Popups()->stackPopup.size(), 0u);
    EXPECT_EQ(kit.Lives()->lives, lives - 1);
    std::vector<int> withLoss = results;
    // A loss is stored as -1 at the end of the list: {1, 1} would become {1, 1, -1}.
    withLoss.push_back(-1);
    EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState(), withLoss);
    EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<GameplayController>()) << "the level is left";
}

TEST(PausePopup, TheDecorationsShowWhenTheLevelHoldsThemAndMoveOnlyInFineDining) {
    struct Case {
        const char* restaurant;
        bool moved;
    };
    for (auto c : {Case{"FineDining", true}, Case{"BurgerTruck", false}}) {
        SCOPED_TRACE(c.restaurant);
        PlayingLevel kit;
        auto* level = kit.Level();
        auto decos = level->pauseDecoSprites;
        level->pauseDecoSprites = nullptr;  // not loaded yet
        // The popup is given the restaurant's name directly, so the same kit level serves both
        // cases.
        kit.Popups()->ShowPauseInGame(c.restaurant, "pause_game_title", {4}, {}, {});
        auto* pause = kit.Pause();
        ASSERT_NE(pause, nullptr);
        // Taken before any sprite is there, as the place the left decoration must keep in the case
        // that does not move.
        const Engine::Vector3 left = pause->decoLeft->transform().localPosition;
        kit.world.Steps(3);
        EXPECT_EQ(pause->decoLeft->sprite, "");

        auto late = std::make_shared<PauseDecoSprites>();
        late->pauseDecos = {"deco_left", "deco_right"};
        // Nothing is called on the popup here: it has to find the late sprites on the level by
        // itself while it is open.
        level->pauseDecoSprites = late;
        kit.world.Steps(2);
        EXPECT_EQ(pause->decoLeft->sprite, "deco_left") << "without opening it again";
        EXPECT_EQ(pause->decoRight->sprite, "deco_right");
        if (c.moved) {
            EXPECT_EQ(pause->decoLeft->transform().localPosition, (Engine::Vector3{-444.4f, -133.1f, 0}));
            EXPECT_EQ(pause->decoRight->transform().localPosition, (Engine::Vector3{419.2f, -98.5f, 0}));
            EXPECT_EQ(pause->decoRight->transform().localScale, (Engine::Vector3{1.2f, 1.2f, 0}));
        } else {
            EXPECT_EQ(pause->decoLeft->transform().localPosition, left);
            EXPECT_EQ(pause->decoRight->transform().localScale, (Engine::Vector3{1, 1, 1}));
        }
        (void)decos;
    }
}

}  // namespace

namespace {

using Panterra::GameData::EBooster;

// The tests below read 1 for a booster that is ticked and 2 for one already in use.
int Selected(EBooster booster) { return LevelRig::Resolve<BoosterController>()->GetBoosterIsSelectedValue(booster); }

// Null if the picker does not offer the booster. The button outlives a closed pause popup, so a
// test may keep the pointer over several pauses.
BoosterButtonPopup* PickerButton(PopupPauseInGame* pause, EBooster booster) {
    for (auto& b : pause->boosterPopupController->BoosterButtons())
        if (b->Booster() == booster) return b.Get();
    return nullptr;
}

TEST(PausePopup, ABoosterTickedThereGoesIntoUseOnContinueAndDoublesTheCoinsFromThenOn) {
    PlayingLevel kit;  // a Coin level in NewYork at map level 12: DoubleCoin (9) is unlocked
    UserDatabaseController::SetUserAssetBooster("DoubleCoin", 2);
    kit.Level()->Pause();
    kit.Settle();
    auto* doubleCoin = PickerButton(kit.Pause(), EBooster::DoubleCoin);
    ASSERT_NE(doubleCoin, nullptr);
    ASSERT_TRUE(kit.Tap(doubleCoin));
    EXPECT_TRUE(doubleCoin->TickUse()->activeSelf());
    EXPECT_EQ(UserDatabaseController::UserAssetBoosterValue("DoubleCoin"), 2) << "a tick takes nothing yet";

    ASSERT_TRUE(kit.Tap(kit.Pause()->buttonContinue));
    EXPECT_EQ(kit.Level()->GameState, EGameplayState::Playing);
    EXPECT_EQ(UserDatabaseController::UserAssetBoosterValue("DoubleCoin"), 1);
    // Read after Continue, when the booster is in use: from here a gain of 10 must add 20.
    const int coins = kit.Level()->_currentCoin;
    kit.Level()->UpdateCoin(10);
    EXPECT_EQ(kit.Level()->_currentCoin, coins + 20);

    kit.Settle();
    kit.Level()->Pause();  // the next pause shows it in use: a tap leaves it so
    kit.Settle();
    EXPECT_TRUE(doubleCoin->TickUse()->activeSelf());
    ASSERT_TRUE(kit.Tap(doubleCoin));
    EXPECT_EQ(Selected(EBooster::DoubleCoin), 2);
}

TEST(PausePopup, ABoosterWithNoStockIsBoughtThereAndComesTicked) {
    PlayingLevel kit;
    const int stock = UserDatabaseController::UserAssetBoosterValue("AvoidBurn");
    // The amount is a change to the stock, not a new value: with 3 in stock, -3 leaves 0, and the
    // button then shows its plus.
    UserDatabaseController::SetUserAssetBooster("AvoidBurn", -stock);
    UserDatabaseController::UpdateUserAssetPrimaryCurrency(1000);
    kit.Level()->Pause();
    kit.Settle();
    auto* avoid = PickerButton(kit.Pause(), EBooster::AvoidBurn);
    ASSERT_NE(avoid, nullptr);
    EXPECT_TRUE(avoid->plusObject->activeSelf());
    ASSERT_TRUE(kit.Tap(avoid));
    kit.Settle();
    auto* offer = kit.Popups()->ConfirmBuyBooster.Get();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->gameObject().activeSelf());
    ASSERT_TRUE(kit.Tap(offer->buttonBuy));
    kit.Settle();
    // The size of the bought pack is not fixed here, only that some stock arrived. The booster is
    // ticked but not yet in use, hence the 1 below.
    EXPECT_GT(UserDatabaseController::UserAssetBoosterValue("AvoidBurn"), 0);
    EXPECT_TRUE(avoid->TickUse()->activeSelf());
    EXPECT_EQ(Selected(EBooster::AvoidBurn), 1);
    EXPECT_TRUE(avoid->amount->activeSelf()) << "the badge shows the bought stock";
}

}  // namespace
