// What a level carries back to the map (its coins, a win's diamonds and tickets) is credited once: a level
// end adds to a carry not yet credited, the road map's fly-in and the lose popup's Replay move it into the
// wallet in one save, and no saved document, which is what a crash at that point leaves, holds it twice or not at
// all.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "foundation/button/BaseButton.h"
#include "level/PopupLose.h"
#include "level/PopupWin.h"
#include "map/RealMenuController.h"
#include "tests/level/kit/LevelKit.h"
#include "tests/level/kit/MoneyProbe.h"

namespace {

using namespace LevelKit;
using Panterra::UserData::MainPlayerData;
using Panterra::UserData::UserDatabaseController;

// Every document the game commits from now on: a crash at any later point leaves one of them.
struct Commits {
    std::vector<std::string> docs;
    Commits() {
        PlayerStore::SetCommitProbe([this](std::string_view stage) {
            if (stage == "after-commit") docs.push_back(MainPlayerData::currentPlayer->jsonRawCached);
        });
    }
    ~Commits() { PlayerStore::SetCommitProbe({}); }
};

struct CarryRig : LevelRig {
    // Plays the level to a win at once and lets the win popup show; the coins it won.
    int Win(int level = kCustomerCoin) {
        EXPECT_NE(Start(level), nullptr);
        EXPECT_TRUE(RunUntilPlaying(60));
        auto* controller = Level();
        controller->PassLevel();
        const int coins = controller->_currentCoin;
        EXPECT_TRUE(world.RunUntil([controller] { return controller->Win.IsLive(); }, 5));
        world.RunFor(1);  // shown
        return coins;
    }
    // The win popup's continue, the way back to the map.
    void Continue() {
        ASSERT_TRUE(Tap(Level()->Win->buttonContinue));
        world.RunFor(0.5f);
        ExpectInterstitialTraces();
        ASSERT_TRUE(RunUntilOnTheMap());
    }
    // The road map's start, as loading the menu scene runs it (here without a road template).
    void OpenMenu() {
        Engine::GameObject::Create("Menu")->AddComponent<RealMenuController>();
        world.Step();
    }
};

TEST(CarriedReward, TwoWinsBeforeTheMapAddUpInTheCarryAndAMenuWithoutARoadKeepsThemStored) {
    CarryRig kit;
    const Money before = Now();
    Commits commits;
    const int first = kit.Win();
    const Money afterFirst = Now();
    EXPECT_EQ(afterFirst.carriedCoins, first);
    EXPECT_GT(afterFirst.carriedDiamonds, 0);
    kit.Continue();
    // The road map's fly-in never ran: the next win finds the carry uncredited and adds to it.
    const int second = kit.Win();
    const Money afterSecond = Now();
    EXPECT_EQ(afterSecond.carriedCoins, first + second);
    EXPECT_EQ(afterSecond.coins, before.coins) << "nothing credited before the menu";
    const std::int64_t diamonds = afterSecond.carriedDiamonds;
    const std::int64_t ticketsWon = afterSecond.tickets - before.tickets;  // the wins counted them
    EXPECT_EQ(afterSecond.carriedTickets, ticketsWon);
    // A crash here: the stored document still carries both wins.
    const Money crashed = Stored();
    EXPECT_EQ(crashed.carriedCoins, first + second);
    EXPECT_EQ(crashed.coins, before.coins);

    kit.Continue();
    // The road map pays it as its fly-in lands (tests/map/RewardFlyInTest.cpp); a menu without a road flies
    // nothing, so the carry stays whole for the next opening.
    kit.OpenMenu();
    kit.world.RunFor(3);
    const Money kept = Now();
    EXPECT_EQ(kept.coins, before.coins);
    EXPECT_EQ(kept.carriedCoins, first + second);
    EXPECT_EQ(kept.carriedDiamonds, diamonds);
    EXPECT_EQ(kept.tickets, before.tickets + ticketsWon) << "tickets only show: counted once";

    // Every document saved on the way held each coin once: in the wallet or carried, never both.
    for (const std::string& doc : commits.docs) {
        const Money m = MoneyOf(doc);
        const std::int64_t held = m.coins + m.carriedCoins - before.coins;
        EXPECT_TRUE(held == 0 || held == first || held == first + second) << held;
        EXPECT_LE(m.diamonds + m.carriedDiamonds, before.diamonds + diamonds);
    }
    const Money restarted = Stored();
    EXPECT_EQ(restarted.coins, before.coins);
    EXPECT_EQ(restarted.carriedCoins, first + second);
}

TEST(CarriedReward, TheDoubleCoinsOfAWinOnAnUncreditedCarryAddThatLevelsCoinsOnceMoreAndAreSaved) {
    CarryRig kit;
    UserDatabaseController::SetUserTempSecondaryCurrency(50);  // an earlier win's, not yet credited
    const int coins = kit.Win();
    EXPECT_EQ(Now().carriedCoins, 50 + coins);
    auto* win = LevelRig::Level()->Win.Get();
    ASSERT_TRUE(win && win->actionDoubleCoin);
    win->actionDoubleCoin();  // the rewarded ad plays first
    EXPECT_TRUE(kit.world.RunUntil([&] { return Now().carriedCoins != 50 + coins; }, 10));
    EXPECT_EQ(Now().carriedCoins, 50 + 2 * coins);
    EXPECT_EQ(Stored().carriedCoins, 50 + 2 * coins) << "saved at once";
}

TEST(CarriedReward, ReplayFromTheLosePopupMovesTheWholeCarryIntoTheWalletInOneSave) {
    CarryRig kit;
    ASSERT_NE(kit.Start(kCustomerCoin), nullptr);
    ASSERT_TRUE(kit.RunUntilPlaying(60));
    UserDatabaseController::SetUserTempSecondaryCurrency(200);
    UserDatabaseController::SetUserTempPrimaryCurrency(3);
    const Money before = Now();
    Commits commits;
    LevelRig::Popups()->ShowLose(kCustomerCoin, "OUT OF CUSTOMERS", 1, 2, "mission_coin", "", "", [] {}, {}, {});
    PopupLose* lose = LevelRig::Level()->Lose.Get();
    ASSERT_NE(lose, nullptr);
    kit.world.RunFor(0.5f);  // shown
    ASSERT_TRUE(kit.Tap(lose->buttonReplay));
    ExpectInterstitialTraces();
    const Money after = Now();
    EXPECT_EQ(after.coins, before.coins + 200);
    EXPECT_EQ(after.diamonds, before.diamonds + 3);
    EXPECT_EQ(after.carriedCoins, 0);
    EXPECT_EQ(after.carriedDiamonds, 0);
    ASSERT_FALSE(commits.docs.empty());
    for (const std::string& doc : commits.docs) {
        const Money m = MoneyOf(doc);
        EXPECT_EQ(m.coins + m.carriedCoins, before.coins + 200) << "a crash in the replay loses or doubles nothing";
        EXPECT_EQ(m.diamonds + m.carriedDiamonds, before.diamonds + 3);
    }
    EXPECT_EQ(Stored().coins, before.coins + 200);
}

}  // namespace
