/*
 * Plays kit levels to an end and checks what that leaves in the live records, the saved player,
 * the carried currencies and the popups. Nearly every test starts a level through EndRig, sets the
 * controller's counters directly and calls EndGame, which either wins or opens an offer. A booster
 * in stock leads to the OutOfGoal offer, and none leads to the buy popup, whose exit button goes
 * on to the lose popup. The win popup comes about a second after the end check, so tests must run
 * the world before reading it. A replay replaces the controller, so rig.level may be used again
 * only after Running() has fetched the new one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/BridgeDataHandle.h"
#include "tests/level/LevelEndRig.h"

namespace {

using namespace LevelEnd;

// An end check short of target declined at the offer, and the replay, as the lose popup runs it.
void LoseAndReplay(EndRig& rig) {
    rig.level->EndGame(EMission::Customer);
    // The callers put no booster in stock, so the offer here is the buy popup. Its exit button is
    // what creates the lose popup, and Press also runs half a second so the offer has finished
    // hiding.
    ASSERT_TRUE(EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster));
    rig.Press(EndRig::Popups().ConfirmBuySupportBooster->buttonExit);
    ASSERT_TRUE(rig.level->Lose.IsLive());
    rig.level->Lose->actionReplay();
    // Running() points rig.level at the reloaded level's controller. Without it the next round
    // would call EndGame on the controller the replay threw away.
    ASSERT_TRUE(rig.Running());
}

// Looks the level up in the locally saved player, not in the live records that EndRig::Record
// reads, so a test can compare the two. Returns null when there is no saved player or no such
// level.
const RestaurantLevel* SavedRecord(int n) {
    auto saved = LevelRig::Resolve<UserDataController>()->getLocalPlayer();
    if (!saved) return nullptr;
    // The record is copied out because the saved player is held only by a local here. The static
    // copy keeps the returned pointer valid, but the next call overwrites it, so use one result
    // before asking for another. The reset keeps a failed lookup from returning the previous
    // level's record.
    static std::optional<RestaurantLevel> copy;
    copy.reset();
    for (const auto& country : saved->UserProgressData()->countries)
        for (const auto& r : country.restaurants)
            if (r.id == static_cast<int>(GD::ERestaurant::BurgerTruck))
                for (const auto& l : r.levels)
                    if (l.id == n) copy = l;
    return copy ? &*copy : nullptr;
}

// The order of saving and resetting shows in the lose streak: the live record is back at 0 while
// the saved one still holds the count from before the reset. That count is the declined end checks
// plus the winning one, so two losses and a win give 3.
TEST(LevelEnd, AWinWritesTheNextStateOneMoreStarAndTheStreakAndSavesBeforeTheReset) {
    struct Case {
        const char* name;
        int losses;               // declined end checks before the win
        std::optional<int> star;  // the record before the first start
        const char* state;
        int stars;
        int playCount;  // what the first-win event is given: the saved streak before its reset
    };
    // A win adds one star up to three: no record becomes 1, 2 becomes 3, and 3 stays 3.
    const std::vector<Case> cases{
        {"first win at the first try", 0, std::nullopt, "Easy", 1, 1},
        {"two declined losses, then a win", 2, std::nullopt, "Normal", 1, 3},
        {"two stars", 0, 2, "Hard", 3, 1},
        {"three stars", 0, 3, "Hard", 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndRig rig;
        // Without a star value no record is written, which is what makes the level a first play.
        // It has to be in place before Play, as it stands for the state before the first start.
        if (c.star) LevelRig::Record(kCustomerCoin, *c.star);
        ASSERT_TRUE(rig.Play(kCustomerCoin));
        for (int i = 0; i < c.losses; ++i) LoseAndReplay(rig);
        // Checked before the win, because the win sets the live streak back to 0.
        if (c.losses > 0) {
            ASSERT_NE(EndRig::Record(kCustomerCoin), nullptr);
            EXPECT_EQ(EndRig::Record(kCustomerCoin)->loseStreak, c.losses);
        }
        // Written straight into the counter, so no VIP bonus or coin doubling changes the amount
        // and the record must hold exactly 500.
        rig.level->_currentCoin = 500;
        rig.level->EndGame(EMission::Customer);
        const RestaurantLevel* record = EndRig::Record(kCustomerCoin);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->state, c.state);
        EXPECT_EQ(record->star, c.stars);
        EXPECT_EQ(record->coin, 500);
        EXPECT_EQ(record->loseStreak, 0);
        // Still the streak before the reset, although the live record above already reads 0.
        const RestaurantLevel* saved = SavedRecord(kCustomerCoin);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->loseStreak, c.playCount);
        EXPECT_EQ(saved->state, c.state);
        EXPECT_TRUE(UserDatabaseController::UserTempIsUnlockNextLevel());
        EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState().back(), 1);
        EXPECT_EQ(UserDatabaseController::UserAssetCurrentMapLevel(), kCustomerCoin);
    }
}

// On a first play the ticket appears twice, once as the carried amount and once in the player's
// own count, while the diamonds are checked only as carried. A shift replay of a level already at
// three stars gives neither.
TEST(LevelEnd, TheTiersRewardsAreCarriedAndTheTicketCreditedAtOnceExceptOnAShiftReplay) {
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "shift replay" : "first play");
        EndRig rig;
        // A shift replay plays the tier holding the ticket; give both the same rewards.
        for (auto& tier : rig.LevelData(kCustomerCoin).levelMission) tier.reward = {{"Diamond", 5}, {"Ticket", 1}};
        if (shift) LevelRig::Record(kCustomerCoin, 3, true);
        // Taken before the level starts, so the check below measures the change and does not
        // depend on how many tickets the player begins with.
        const std::int64_t tickets = UserDatabaseController::UserAssetCurrentTicket();
        ASSERT_TRUE(rig.Play(kCustomerCoin));
        rig.level->_currentCoin = 500;
        rig.level->EndGame(EMission::Customer);
        EXPECT_EQ(UserDatabaseController::UserTempPrimaryCurrency(), shift ? 0 : 5);
        EXPECT_EQ(UserDatabaseController::GetTempTicket(), shift ? 0 : 1);
        EXPECT_EQ(UserDatabaseController::UserAssetCurrentTicket(), tickets + (shift ? 0 : 1));
        // Expected in both runs: for the shift replay this means the win clears the flag that was
        // set on the record.
        EXPECT_FALSE(EndRig::Record(kCustomerCoin)->isShift);
    }
}

TEST(LevelEnd, TheCoinsCarriedToTheMapFollowTheRemoteRuleAtEveryEndCheck) {
    struct Case {
        const char* name;
        const char* config;  // nullptr: the default
        int level;
        std::int64_t carried;
    };
    // The rule is a comma-separated list in which the entry's position picks the country, not the
    // number before the hyphen. In "7-OFF,1-ON" the first entry is OFF, so the 200 coins become 0
    // even though the entry numbered 1 says ON. A missing or malformed first entry leaves the
    // coins carried.
    const std::vector<Case> cases{
        {"a loss under the default carries its coins", nullptr, kTimeLike, 200},
        {"a win under the default", nullptr, kCustomerCoin, 200},
        {"the first country OFF", "1-OFF,2-ON,3-ON,4-ON", kCustomerCoin, 0},
        {"only the part after the hyphen is read", "7-OFF,1-ON", kCustomerCoin, 0},
        {"no entry for the country reads as ON", "", kCustomerCoin, 200},
        {"an entry without a hyphen reads as ON", "OFF,2-OFF", kCustomerCoin, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndRig rig;
        if (c.config) EndRig::SetRemote("ONFAIL_ADDGOLD_CONFIG", c.config);
        ASSERT_TRUE(rig.Play(c.level));
        rig.level->_currentCoin = 200;  // no likes: the Like level falls short
        // The mission passed matches how each level ends: the timed level by its clock, the others
        // by their customers.
        rig.level->EndGame(c.level == kTimeLike ? EMission::Time : EMission::Customer);
        EXPECT_EQ(UserDatabaseController::UserTempSecondaryCurrency(), c.carried);
    }
}

TEST(LevelEnd, TheWinPopupOpensAfterASecondAndItsDoubleCoinAdCarriesTwiceTheCoins) {
    EndRig rig;
    // With the rule OFF nothing is carried at the win, so the carried amount stays 0 until the ad
    // pays. The wait below relies on this, since it ends at the first nonzero value.
    EndRig::SetRemote("ONFAIL_ADDGOLD_CONFIG", "1-OFF");
    ASSERT_TRUE(rig.Play(kCustomerCoin));
    rig.level->_currentCoin = 300;
    rig.level->_currentComboCoin = 40;
    rig.level->EndGame(EMission::Customer);
    // 0.9 s and then 0.2 s more put the two checks on either side of the one-second delay.
    rig.kit.world.RunFor(0.9f);
    EXPECT_FALSE(rig.level->Win.IsLive());
    rig.kit.world.RunFor(0.2f);
    ASSERT_TRUE(EndRig::Showing(rig.level->Win));
    // The popup shows combo coins apart from the rest: 300 in total less 40 of combo leaves 260.
    // The ad doubles the whole 300, combo included, which gives 600.
    EXPECT_EQ(rig.level->Win->valueCoin, 260);
    EXPECT_EQ(rig.level->Win->valueCombo, 40);
    EXPECT_EQ(rig.level->Win->valueDiamon, 2);
    EXPECT_EQ(rig.level->Win->titleText, "YOU ARE THE WINNER!");
    EXPECT_EQ(UserDatabaseController::UserTempSecondaryCurrency(), 0);

    rig.level->Win->actionDoubleCoin();
    EXPECT_TRUE(rig.kit.world.RunUntil([] { return UserDatabaseController::UserTempSecondaryCurrency() != 0; }, 10));
    EXPECT_EQ(UserDatabaseController::UserTempSecondaryCurrency(), 600);
}

TEST(LevelEnd, LeavingTheLevelWithinTheSecondShowsNoWinPopup) {
    EndRig rig;
    ASSERT_TRUE(rig.Play(kCustomerCoin));
    rig.level->_currentCoin = 300;
    rig.level->EndGame(EMission::Customer);
    // Leaves while the popup's delay is still running, then runs well past the moment it would
    // have opened. The search goes by type because rig.level is a plain pointer to the controller
    // of the level just left.
    rig.kit.world.RunFor(0.5f);
    rig.kit.BackToMap();
    rig.kit.world.RunFor(2);
    EXPECT_TRUE(Engine::FindObjectsOfType<PopupWin>(true).empty());
}

TEST(LevelEnd, TheTimeContinueAcceptedTwiceGivesTwoNewThirtySecondTimersOnTheSecondAttempt) {
    EndRig rig;
    // Changed before Play so that the level starts with it. CustomerMax reading 2 after a continue
    // then shows which attempt record is in use, and the second continue must stay on the same
    // one.
    rig.LevelData(kTimeCoin).levelMission[0].attempt[2].customerMax = 2;  // tells the third record apart
    EndRig::SetStock("BonusTime", 2);
    ASSERT_TRUE(rig.Play(kTimeCoin));
    const int timers = static_cast<int>(rig.level->ListTimer.Count());
    for (int accepted = 1; accepted <= 2; ++accepted) {
        SCOPED_TRACE(accepted);
        auto* before = rig.level->CurrentTime();
        rig.level->EndGame(EMission::Time);
        ASSERT_TRUE(EndRig::Showing(rig.level->OutOfGoal));
        // The offer shows the stock before it is spent: x2 on the first round and x1 on the
        // second, with 1 and then 0 left after accepting.
        EXPECT_EQ(rig.level->OutOfGoal->number->text, "x" + std::to_string(3 - accepted));
        rig.Press(rig.level->OutOfGoal->buttonOk);
        EXPECT_EQ(EndRig::Stock("BonusTime"), 2 - accepted);
        EXPECT_NE(rig.level->CurrentTime(), before);
        // Press runs the world for half a second after the tap, so a fresh 30-second timer already
        // reads about 29.5.
        EXPECT_NEAR(rig.level->CurrentTime()->GetRemainTime(), 30 - 0.5f, 0.05f);
        // Each continue adds a timer and the earlier ones stay in the list, so the count grows by
        // one per round.
        EXPECT_EQ(static_cast<int>(rig.level->ListTimer.Count()), timers + accepted);
        EXPECT_EQ(LevelRig::Handle()->CustomerMax, 2);
        EXPECT_EQ(LevelRig::Spawner()->customerSpawnedCounter, 0);
        EXPECT_EQ(rig.level->GameState, EGameplayState::Playing);
    }
    EXPECT_EQ(EndRig::Record(kTimeCoin)->loseStreak, 2);  // each end check counts
}

TEST(LevelEnd, TheCustomerContinueBringsThreeMoreCustomers) {
    EndRig rig;
    EndRig::SetStock("BonusCustomer", 1);
    ASSERT_TRUE(rig.Play(kCustomerCoin));
    // Both counts are read before the end check, because the continue must raise the customers
    // left and the spawn queue together, by three each.
    const int left = rig.level->CurrentCustomerLeft;
    const int queue = LevelRig::Spawner()->queueCustomerSpawn;
    rig.level->EndGame(EMission::Customer);
    rig.Press(rig.level->OutOfGoal->buttonOk);
    EXPECT_EQ(rig.level->CurrentCustomerLeft, left + 3);
    EXPECT_EQ(LevelRig::Spawner()->queueCustomerSpawn, queue + 3);
    EXPECT_EQ(EndRig::Stock("BonusCustomer"), 0);
    EXPECT_EQ(rig.level->GameState, EGameplayState::Playing);
}

TEST(LevelEnd, ABurnSecondChanceRemovesTheBurnedFoodAndKeepsTheTimeAndTheStreak) {
    EndRig rig;
    auto& missions = rig.LevelData(kCustomerDish).levelMission[0].mission;
    missions[0] = {"Time", 90};  // a timed Burn level, so the time kept shows
    EndRig::SetStock("SecondChance", 1);
    // Starting from 2 rather than 0 shows that the streak is neither raised nor reset by the burn
    // and its second chance.
    LevelRig::Record(kCustomerDish, 0, false, 2);  // two end checks since the last win
    ASSERT_TRUE(rig.Play(kCustomerDish));
    // A patty on the grill, left to burn: the burn ends the level.
    auto* patties = Engine::FindGameObject("Patties");
    ASSERT_NE(patties, nullptr);
    auto* dispenser = patties->GetComponent<Panterra::Utility::BaseButton>();
    dispenser->ButtonCall();
    // EndGame is not called here: the burning patty must stop the level by itself, within 15
    // seconds.
    ASSERT_TRUE(rig.kit.world.RunUntil([&] { return rig.level->GameState == EGameplayState::NotPlaying; }, 15));
    ASSERT_TRUE(EndRig::Showing(rig.level->OutOfGoal));
    const float remain = rig.level->CurrentTime()->GetRemainTime();
    rig.Press(rig.level->OutOfGoal->buttonOk);
    EXPECT_EQ(rig.level->GameState, EGameplayState::Playing);
    // The clock goes on from where it stopped instead of getting a new timer. The half second
    // missing is the time Press runs after the tap.
    EXPECT_NEAR(rig.level->CurrentTime()->GetRemainTime(), remain - 0.5f, 0.05f);
    auto* grill = Engine::FindGameObject("Grill");
    for (auto* tray : grill->GetComponentsInChildren<TrayCook>()) EXPECT_EQ(tray->Food(), nullptr);
    EXPECT_EQ(EndRig::Record(kCustomerDish)->loseStreak, 2);  // a sub-mission failure counts no end check
}

TEST(LevelEnd, DecliningLeadsThroughTheLoseHookToTheLosePopupAndItsReplayReloadsTheLevel) {
    EndRig rig;
    ASSERT_TRUE(rig.Play(kCustomerCoin));
    EndRig::Boosters()->SetBoosterIsSelectedValue(GD::EBooster::DoubleCoin, 2);
    // These values are read before the loss so that the checks below can tell what changed (one
    // life, one attempt) from what must survive the replay: the handle, the booster service and
    // the bridge data.
    const int lives = LevelRig::Lives()->lives;
    auto* handle = LevelRig::Handle();
    const int attempt = handle->attempt;
    auto* booster = EndRig::Boosters();
    auto* bridge = LevelRig::Resolve<BridgeDataHandle>();
    ASSERT_NE(bridge, nullptr);
    rig.level->EndGame(EMission::Customer);
    rig.Press(EndRig::Popups().ConfirmBuySupportBooster->buttonExit);
    ASSERT_TRUE(EndRig::Showing(rig.level->Lose));
    EXPECT_EQ(rig.level->Lose->titleText, "You Lose!");
    EXPECT_EQ(rig.level->Lose->missionRequires, 60);
    EXPECT_EQ(LevelRig::Lives()->lives, lives - 1);
    EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState().back(), -1);
    rig.level->EndGame(EMission::Customer);  // not playing: nothing more
    EXPECT_EQ(EndRig::Record(kCustomerCoin)->loseStreak, 1);

    // A handle, not the address: the new level's controller may take the old one's memory.
    Engine::Ref<GameplayController> old = rig.level;
    rig.level->Lose->actionReplay();
    // Checked before the new level runs, so it is the replay action itself that must switch the
    // double coin off.
    EXPECT_FALSE(EndRig::Boosters()->IsUsingDoubleCoin.Value());
    ASSERT_TRUE(rig.Running());
    EXPECT_FALSE(old);
    EXPECT_NE(rig.level, nullptr);
    EXPECT_EQ(LevelRig::Handle(), handle);  // the handle stays; its data are not prepared again
    EXPECT_EQ(handle->attempt, attempt + 1);
    EXPECT_EQ(rig.level->_currentCoin, 0);
    EXPECT_EQ(EndRig::Boosters(), booster);  // the booster service and the bridge data stay too
    EXPECT_EQ(LevelRig::Resolve<BridgeDataHandle>(), bridge);

    // Lost again, and back to the map from the lose popup: both go with the level.
    rig.level->EndGame(EMission::Customer);
    rig.Press(EndRig::Popups().ConfirmBuySupportBooster->buttonExit);
    ASSERT_TRUE(EndRig::Showing(rig.level->Lose));
    rig.level->Lose->actionBackToMap();
    // One step lets the level go; after it neither service can be resolved, unlike after the
    // replay above, which kept both.
    rig.kit.world.Step();
    EXPECT_EQ(EndRig::Boosters(), nullptr);
    EXPECT_EQ(LevelRig::Resolve<BridgeDataHandle>(), nullptr);
}

TEST(LevelEnd, TheBonusLevelAlwaysWinsWithItsCoinsAndTheirDoubleOnTheBonusRecord) {
    EndRig rig;
    ASSERT_TRUE(rig.Play(kBonus));
    // The bonus level's coins go to a carried amount of their own, separate from the one ordinary
    // levels use, and the end check wins without a target being set here.
    rig.level->_currentCoin = 70;
    rig.level->EndGame(EMission::Time);
    EXPECT_EQ(UserDatabaseController::UserTempBonusLevelSecondaryCurrency(), 70);
    EXPECT_EQ(UserDatabaseController::UserTempBonusLevelRestaurantLastPlayed(), kRestaurant);
    rig.kit.world.RunFor(1.1f);
    ASSERT_TRUE(EndRig::Showing(rig.level->Win));
    EXPECT_EQ(rig.level->Win->level, 0);
    EXPECT_EQ(rig.level->Win->valueDiamon, 0);
    EXPECT_FALSE(rig.level->Win->haveTicket);
    rig.level->Win->actionDoubleCoin();
    // Waits for exactly 140, twice the 70 coins, because this amount is already nonzero before the
    // ad and a wait for any value would end at once.
    EXPECT_TRUE(rig.kit.world.RunUntil(
        [] { return UserDatabaseController::UserTempBonusLevelSecondaryCurrency() == 140; }, 10));
}

TEST(LevelEnd, TheDebugEndsWinOrLoseTheLevelThroughTheSameFlows) {
    struct Case {
        const char* name;
        void (*end)(GameplayController&);
        bool won;
        // True unless a case says otherwise. Only LoserTimer sets it to false, as it opens the
        // lose popup without stopping the level.
        bool pauses = true;
    };
    const std::vector<Case> cases{
        {"PassLevel raises the goal past its target", [](GameplayController& l) { l.PassLevel(); }, true},
        {"the skip button wins at once", [](GameplayController& l) { l.GameplayUI()->OnSkipLevelBtn(); }, true},
        {"the lose button makes the end check", [](GameplayController& l) { l.GameplayUI()->OnLose(); }, false},
        {"LoserTimer goes to the lose popup alone", [](GameplayController& l) { l.LoserTimer(); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndRig rig;
        ASSERT_TRUE(rig.Play(kCustomerCoin));
        ASSERT_NE(rig.level->GameplayUI(), nullptr);
        c.end(*rig.level);
        EXPECT_EQ(rig.level->GameState == EGameplayState::NotPlaying, c.pauses);
        const RestaurantLevel* record = EndRig::Record(kCustomerCoin);
        // A lost level may have no record, so a null record counts as not won.
        EXPECT_EQ(record && record->star == 1, c.won);
        // Either popup counts as a loss, since the lose button stops at the buy offer while
        // LoserTimer skips it. For the winning cases the same line demands that neither is
        // showing.
        EXPECT_EQ(!c.won,
                  EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster) || EndRig::Showing(rig.level->Lose));
    }
}

// Hard is the top and maps to itself. An empty state and one outside the ladder, such as
// "Current", both fall back to Easy.
TEST(LevelEnd, NextStateLevelClimbsToHardAndStartsAnythingElseAtEasy) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "Easy"}, {"Easy", "Normal"}, {"Normal", "Hard"}, {"Hard", "Hard"}, {"Current", "Easy"}};
    for (const auto& [from, to] : cases) EXPECT_EQ(GameplayController::NextStateLevel(from), to) << from;
}

}  // namespace
