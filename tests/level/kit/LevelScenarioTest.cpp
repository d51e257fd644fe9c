// Whole levels played from their first frame, with the kit's kitchen, customers, popups and ads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/remote/RemoteConfigDefaults.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserTemp.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/Customer.h"
#include "level/PopupLose.h"
#include "level/PopupPauseInGame.h"
#include "level/PopupQuitInGame.h"
#include "level/PopupWin.h"
#include "platform/ads/AdMediation.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/LocalBackend.h"
#include "tests/data/CloudHelpers.h"
#include "tests/level/LevelEndRig.h"

namespace {

using namespace LevelEnd;
using Brasswick::Panterra::Core::KitchenLayout;

// A popup's button tapped by a finger, then its hide let run out.
void Tap(EndRig& rig, const Engine::Ref<Panterra::Utility::BaseButton>& button) {
    // A refused tap records a test failure inside the kit itself, so its result is dropped here.
    // The half second lets the popup finish hiding before the caller looks at what lies behind it.
    rig.kit.Tap(button);
    rig.kit.world.RunFor(0.5f);
}

// Every customer of the level orders one plain bun.
void BunsOnly(EndRig& rig, int level, int customers, int coinTarget) {
    // Call this before the level is played. Only the values of the two missions change, not their
    // keys, so the second number means whatever the first mission counts: 3 is a number of
    // customers in the coin level, while the time level passes 60. Every tier gets the same
    // numbers, so a replay on a higher tier asks for no more than the first play did.
    for (auto& tier : rig.LevelData(level).levelMission) {
        tier.mission[0].value = customers;
        tier.mission[1].value = coinTarget;
        for (auto& attempt : tier.attempt) {
            // Both lists are replaced whole, so no other dish or order size of the level's own
            // data can turn up.
            attempt.foodOrder = {{3, 1}};
            attempt.dishPerOrder = {{1, 1}};
        }
    }
}

// A bun tapped from the dispenser onto a plate, and the plate tapped to hand it over.
void ServeABun(EndRig& rig) {
    // A fatal assertion leaves only this helper, not the test that called it, so the caller goes
    // on to its next step with the failure already recorded.
    ASSERT_TRUE(rig.kit.Tap(KitchenLayout::DispenserPath("Buns")));
    // The bun may have landed on either of two plates, so the first one holding food is taken.
    // Returning right after it keeps one call to one serve, even when both plates are full.
    for (int i = 0; i < 2; ++i) {
        const std::string plate = KitchenLayout::TrayPath("Plate", i);
        if (!LevelRig::Find(plate)->GetComponent<TrayContainer>()->Food()) continue;
        ASSERT_TRUE(rig.kit.Tap(plate));
        rig.kit.world.RunFor(0.1f);
        return;
    }
    ADD_FAILURE() << "no bun came onto a plate";
}

// The game's daily limit of double-coin ads, which the kit's remote configuration does not hold: without
// it the win popup offers no ad.
void OfferTheDoubleCoinAd() {
    // Call this before the level starts. Only the one key is copied from the game's defaults,
    // which keeps the number in step with them instead of repeating it here.
    for (const auto& [key, value] : Panterra::DataHelper::RemoteConfigDefaults())
        if (key == "X2_COIN") Platform::Backend::RemoteConfig::DefaultInstance().SetDefaultsAsync({{key, value}});
}

// The animation the lose popup's mascot plays; "" with none.
std::string Mascot(PopupLose& lose) {
    // Each link may be missing while the popup is being built or when nothing plays, so every step
    // falls through to null and the answer becomes an empty string instead of a crash.
    auto* skeleton = lose.mascotAnim ? lose.mascotAnim->SkeletonGraphic() : nullptr;
    auto* state = skeleton ? skeleton->GetAnimationState() : nullptr;
    auto entry = state ? state->GetCurrent(0) : nullptr;
    return entry ? entry->AnimationName() : "";
}

// The way back ends on the map: its scene loaded once more than `before` times.
bool OnTheMap(EndRig& rig, int before) {
    return rig.kit.world.RunUntil([&] { return rig.kit.menuLoads == before + 1; }, 5);
}

// Customers still walking in are not counted. The cast lets callers compare the count with plain
// int literals without sign warnings.
int Standing() { return static_cast<int>(LevelRig::Spawner()->ListStandingCustomer.Count()); }

// With no record the first tier is played, hence "Easy" and one star. The coins are followed from
// the level's own count to the player's carried amount, through the doubling ad and then out to
// the map.
TEST(LevelScenario, ACoinLevelWonWithThreeServesInACombo) {
    EndRig rig;
    OfferTheDoubleCoinAd();
    BunsOnly(rig, kCustomerCoin, 3, 30);
    ASSERT_TRUE(rig.Play(kCustomerCoin));
    ASSERT_TRUE(rig.kit.world.RunUntil([] { return Standing() == 3; }, 20)) << "the first round stands";
    // The serves start only once all three customers stand, so no wait for a newcomer falls
    // between them and the combo can build up.
    for (int i = 0; i < 3; ++i) ServeABun(rig);
    EXPECT_EQ(rig.level->_currentComboCoin, 10) << "the third serve in a row pays the first combo";

    ASSERT_TRUE(rig.kit.world.RunUntil([&] { return EndRig::Showing(rig.level->Win); }, 20));
    const RestaurantLevel* record = EndRig::Record(kCustomerCoin);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->state, "Easy");
    EXPECT_EQ(record->star, 1);
    // Read before the ad is watched: the doubling below is measured against this snapshot, while
    // the player's live amount changes.
    const std::int64_t carried = UserDatabaseController::UserTempSecondaryCurrency();
    EXPECT_EQ(carried, rig.level->_currentCoin);
    // The combo adds 10 to at least 30 from the buns, and 30 is also the coin target set above.
    EXPECT_GE(carried, 40) << "three buns and the combo";

    rig.kit.world.RunFor(1);  // the popup has shown
    // Tapped through the kit directly, since this button does not end the popup: it stays up
    // behind the ad and its continue button is needed afterwards.
    ASSERT_TRUE(rig.kit.Tap(rig.level->Win->buttonDoubleCoin));
    auto doubled = [&] { return UserDatabaseController::UserTempSecondaryCurrency() == 2 * carried; };
    EXPECT_TRUE(rig.kit.world.RunUntil(doubled, 10)) << "the rewarded ad doubles the carried coins";
    rig.kit.world.RunFor(1);
    Tap(rig, rig.level->Win->buttonContinue);
    ExpectInterstitialTraces();
    EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<GameplayController>()) << "back to the map";
    EXPECT_TRUE(OnTheMap(rig, 0));
    EXPECT_EQ(EndRig::Popups().stackPopup.size(), 0u);
}

// Three customers served in a row once they all stand, then the win popup awaited.
void WinByThreeServes(EndRig& rig) {
    // All three must stand before the first serve, as in the combo scenario. The last second lets
    // the win popup finish its entrance, so a tap that follows finds its buttons in place.
    ASSERT_TRUE(rig.kit.world.RunUntil([] { return Standing() == 3; }, 20)) << "the first round stands";
    for (int i = 0; i < 3; ++i) ServeABun(rig);
    ASSERT_TRUE(rig.kit.world.RunUntil([&] { return EndRig::Showing(rig.level->Win); }, 20));
    rig.kit.world.RunFor(1);  // the popup has shown
}

// The first win leaves one star, and that record moves the next start of the same level up a tier:
// "Easy" with one star becomes "Normal" with two. Both plays use one rig, because the record has
// to survive the trip to the map.
TEST(LevelScenario, ACoinLevelWonIsPlayedAgainFromTheMapAndWonOnItsNormalTier) {
    EndRig rig;
    BunsOnly(rig, kCustomerCoin, 3, 30);
    ASSERT_TRUE(rig.Play(kCustomerCoin));
    WinByThreeServes(rig);
    ASSERT_EQ(EndRig::Record(kCustomerCoin)->state, "Easy");
    Tap(rig, rig.level->Win->buttonContinue);
    ExpectInterstitialTraces();
    ASSERT_FALSE(ServiceLocator::Instance().ContainsCache<GameplayController>()) << "back to the map";
    EXPECT_TRUE(OnTheMap(rig, 0));

    // The level is started again only after the kit reports the map as reached, which is asked for
    // in addition to the scene load counted above.
    ASSERT_TRUE(rig.kit.RunUntilOnTheMap());
    ASSERT_TRUE(rig.Play(kCustomerCoin)) << "the same level from the map";
    WinByThreeServes(rig);
    const RestaurantLevel* record = EndRig::Record(kCustomerCoin);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->state, "Normal");
    EXPECT_EQ(record->star, 2);
    Tap(rig, rig.level->Win->buttonContinue);
    ExpectInterstitialTraces();
    EXPECT_EQ(EndRig::Popups().stackPopup.size(), 0u);
}

// The kit's player linked to a backend account of the stand-in: the account's uid, its cloud copy marked so
// that a later write shows.
std::string LinkToCloudAccount(EndRig& rig) {
    // Empty means that no answer has come yet, which differs from an answer carrying an error. The
    // failure text below tells the two apart.
    std::optional<Platform::Backend::AuthResult> got;
    Platform::Backend::Instance().Auth().CreateUserWithEmailAndPassword(
        "kit-player@example.test", "secret-password", [&](const Platform::Backend::AuthResult& r) { got = r; });
    // The fatal assertion macros cannot be used in a function that returns a value. Failures are
    // therefore recorded without stopping, and an empty uid is returned for the caller to assert
    // on.
    EXPECT_TRUE(rig.kit.world.RunUntil([&] { return got.has_value(); }, 5));
    if (!got || !got->succeeded || !got->user) {
        ADD_FAILURE() << "no account: " << (got ? got->error : "no answer");
        return {};
    }
    const std::string uid = got->user->uid;
    Panterra::UserData::MainPlayerData::currentPlayer->SetFirebaseID(uid);
    // The marker goes in after the player has been given the uid, at the path that the scenario
    // reads back later. It holds no game results, so finding some there shows that the copy was
    // overwritten.
    CloudTesting::WriteCloud(rig.kit.world, Platform::Backend::LocalInstance()->LocalDatabase(), "NEW/DATA/" + uid,
                             R"({"marker":true})");
    return uid;
}

// Control runs from the back key to the pause popup, then to a confirmation stacked above it, and
// only the confirmation's OK ends the level. Quitting this way counts as a loss: one life goes,
// and one result of -1 is added.
TEST(LevelScenario, PausedByTheBackKeyAndQuitThroughTheConfirmation) {
    EndRig rig;
    ASSERT_TRUE(rig.Play(kTimeCoin));
    const std::string uid = LinkToCloudAccount(rig);
    ASSERT_FALSE(uid.empty());
    // Lives and results are noted before the quit, so the checks measure the change and do not
    // depend on what the kit's player starts with.
    const int lives = LevelRig::Lives()->lives;
    const std::size_t results = UserDatabaseController::UserTempPreviousGameState().size();
    rig.kit.world.RunFor(2);
    Engine::InputSimulator::KeyPress(Engine::KeyCode::Escape);
    rig.kit.world.Steps(3);
    ASSERT_TRUE(EndRig::Showing(rig.level->PauseInGame));
    EXPECT_EQ(rig.level->GameState, EGameplayState::NotPlaying);
    rig.kit.world.RunFor(0.5f);
    Tap(rig, rig.level->PauseInGame->buttonBackToMap);
    ASSERT_TRUE(EndRig::Showing(rig.level->QuitInGame));
    EXPECT_EQ(EndRig::Popups().stackPopup.size(), 2u);
    rig.kit.world.RunFor(0.5f);
    // The kit's tap is used without the helper's extra half second, so the checks that follow see
    // the loss booked and both popups closed by the tap itself.
    ASSERT_TRUE(rig.kit.Tap(rig.level->QuitInGame->buttonOk));

    EXPECT_EQ(LevelRig::Lives()->lives, lives - 1);
    ASSERT_EQ(UserDatabaseController::UserTempPreviousGameState().size(), results + 1);
    EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState().back(), -1);
    EXPECT_EQ(EndRig::Popups().stackPopup.size(), 0u);
    EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<GameplayController>());
    EXPECT_TRUE(OnTheMap(rig, 0));
    // A destroyed object is freed only at the end of its frame, so one more frame has to pass
    // before the booster service can be seen as gone.
    rig.kit.world.Step();
    EXPECT_EQ(EndRig::Boosters(), nullptr) << "the booster service goes with the level";

    // The forced save put the player, loss and all, over the cloud copy.
    auto cloud =
        CloudTesting::ReadCloud(rig.kit.world, Platform::Backend::LocalInstance()->LocalDatabase(), "NEW/DATA/" + uid);
    ASSERT_TRUE(cloud);
    auto saved = Panterra::UserData::MainPlayerData::parseFromJson(*cloud);
    ASSERT_TRUE(saved) << "not the player's data: " << *cloud;
    ASSERT_NE(saved->UserTempData(), nullptr);
    ASSERT_FALSE(saved->UserTempData()->previousGameState.empty());
    EXPECT_EQ(saved->UserTempData()->previousGameState.back(), -1);
}

// Runs a Time level out with nobody served, declines the time offer and returns the lose popup.
PopupLose* RunOutOfTime(EndRig& rig) {
    // The same popup object serves several offers, so this tells only that some offer is up. The
    // caller must have made sure that time is the one thing that can end the level.
    auto offered = [] { return EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster); };
    const bool ended = rig.kit.world.RunUntil(offered, 90);
    EXPECT_TRUE(ended) << "short of target, the time offer";
    // Without the offer there is no exit button to reach through the popup, so null is returned
    // and callers must check for it. The pointer returned otherwise belongs to the current level
    // and must be fetched again after a replay.
    if (!ended) return nullptr;
    rig.kit.world.RunFor(0.5f);
    Tap(rig, EndRig::Popups().ConfirmBuySupportBooster->buttonExit);
    EXPECT_TRUE(EndRig::Showing(rig.level->Lose));
    return rig.level->Lose.Get();
}

// The same replay button leads to two places. After the first loss lives remain and the level
// starts over; after the second the count is 0 and the player lands on the map instead.
TEST(LevelScenario, ALevelLostByTimeIsReplayedWithLivesAndWithNoneSentToTheMap) {
    EndRig rig;
    ASSERT_TRUE(rig.Play(kTimeCoin));
    const int lives = LevelRig::Lives()->lives;
    PopupLose* lose = RunOutOfTime(rig);
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(LevelRig::Lives()->lives, lives - 1);
    EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState().back(), -1);
    EXPECT_EQ(EndRig::Record(kTimeCoin)->loseStreak, 1);
    Engine::Ref<GameplayController> first = rig.level;  // the new controller may take the old one's memory
    rig.kit.world.RunFor(1);
    ASSERT_TRUE(rig.kit.Tap(lose->buttonReplay));
    ExpectInterstitialTraces();
    ASSERT_TRUE(rig.Running()) << "replayed";
    // The reference turns false once its object is destroyed. Comparing addresses could mistake a
    // new controller in the same memory for the old one.
    EXPECT_FALSE(first);
    EXPECT_NE(rig.level, nullptr);
    EXPECT_EQ(EndRig::Popups().stackPopup.size(), 0u);

    // Set only after the replay is running, because the start itself needs a life. The loss that
    // follows then brings the count to exactly 0.
    LevelRig::Lives()->lives = 1;  // the second loss takes the last one
    lose = RunOutOfTime(rig);
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(LevelRig::Lives()->lives, 0);
    rig.kit.world.RunFor(1);
    ASSERT_TRUE(rig.kit.Tap(lose->buttonReplay));
    ExpectInterstitialTraces();
    EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<GameplayController>()) << "no life: to the map";
    EXPECT_TRUE(OnTheMap(rig, 0));
    EXPECT_EQ(EndRig::Popups().stackPopup.size(), 0u);
}

// The player holds exactly the price, 35 diamonds, and no booster in stock, so both ending at 0
// shows that the purchase was paid for and spent on the spot. Nobody is served before the first
// time-up, which leaves the whole 30-coin target to the bought half minute.
TEST(LevelScenario, ATimeLevelShortOfItsTargetBuysThirtySecondsForDiamondsAndIsThenWon) {
    EndRig rig;
    BunsOnly(rig, kTimeCoin, 60, 30);
    EndRig::SetDiamonds(35);
    EndRig::SetStock("BonusTime", 0);
    ASSERT_TRUE(rig.Play(kTimeCoin));
    auto offered = [] { return EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster); };
    ASSERT_TRUE(rig.kit.world.RunUntil(offered, 90)) << "time up, short of target";
    rig.kit.world.RunFor(0.5f);
    Tap(rig, EndRig::Popups().ConfirmBuySupportBooster->buttonBuy);
    EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), 0) << "35 diamonds";
    EXPECT_EQ(EndRig::Stock("BonusTime"), 0) << "bought and used at once";
    EXPECT_EQ(rig.level->GameState, EGameplayState::Playing);
    // Every customer of the new half minute is served as soon as it stands.
    for (int served = 0; served < 3; ++served) {
        ASSERT_TRUE(rig.kit.world.RunUntil([] { return Standing() >= 1; }, 15)) << "customers come again";
        ServeABun(rig);
        // The pause gives the served customer time to go, so that the next wait looks for a
        // newcomer.
        rig.kit.world.RunFor(1.5f);
    }
    auto won = [&] { return EndRig::Showing(rig.level->Win); };
    // Reaching the coin target does not end a timed level; the win comes when the clock runs out.
    // The limit of 60 leaves room for the thirty seconds bought.
    ASSERT_TRUE(rig.kit.world.RunUntil(won, 60)) << "won at the new time-up";
    EXPECT_EQ(EndRig::Record(kTimeCoin)->star, 1);
}

TEST(LevelScenario, ABurnLevelBurnedTakesItsSecondChanceByAnAdAndIsThenLostByTime) {
    using Platform::Ads::AdFormat;
    using Platform::Ads::AdMediation;
    EndRig rig;
    // Only the first tier is changed, which is enough because a player with no record plays that
    // one.
    rig.LevelData(kCustomerDish).levelMission[0].mission[0] = {"Time", 30};  // timed, so time can run out
    EndRig::SetStock("SecondChance", 0);
    EndRig::SetStock("BonusTime", 0);
    AdMediation::Controls(AdFormat::Rewarded).fill = true;
    AdMediation::Controls(AdFormat::Rewarded).outcome = Platform::Ads::WatchOutcome::RewardThenHide;
    ASSERT_TRUE(rig.Play(kCustomerDish));
    const int lives = LevelRig::Lives()->lives;
    const std::size_t results = UserDatabaseController::UserTempPreviousGameState().size();

    // A patty on the grill, left there until it burns.
    ASSERT_TRUE(rig.kit.Tap(KitchenLayout::DispenserPath("Patties")));
    auto offered = [] { return EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster); };
    ASSERT_TRUE(rig.kit.world.RunUntil(offered, 15)) << "the burn ends the level with the second-chance offer";
    EXPECT_EQ(rig.level->GameState, EGameplayState::NotPlaying);
    rig.kit.world.RunFor(0.5f);
    Tap(rig, EndRig::Popups().ConfirmBuySupportBooster->buttonWatchAd);
    // Both offers use the same popup, so the scenario must see the level playing again before it
    // waits for the second offer. Otherwise the first one, still closing, could satisfy that wait.
    ASSERT_TRUE(rig.kit.world.RunUntil([&] { return rig.level->GameState == EGameplayState::Playing; }, 20))
        << "the rewarded ad gives the second chance";
    EXPECT_EQ(LevelRig::Lives()->lives, lives) << "no life taken yet";

    ASSERT_TRUE(rig.kit.world.RunUntil(offered, 40)) << "time up, short of target: the time offer";
    rig.kit.world.RunFor(0.5f);
    Tap(rig, EndRig::Popups().ConfirmBuySupportBooster->buttonExit);
    ASSERT_TRUE(EndRig::Showing(rig.level->Lose));
    EXPECT_EQ(LevelRig::Lives()->lives, lives - 1);
    // The level stopped twice, once for the burn and once for the clock, yet only the final loss
    // may add a result.
    ASSERT_EQ(UserDatabaseController::UserTempPreviousGameState().size(), results + 1);
    EXPECT_EQ(UserDatabaseController::UserTempPreviousGameState().back(), -1);
    EXPECT_EQ(EndRig::Record(kCustomerDish)->loseStreak, 1);
    EXPECT_EQ(Mascot(*rig.level->Lose), "sad") << "lost by time";
}

// The counterpart of the loss by time: here the burn itself is the cause, and the mascot plays
// "sad2" where running out of time gives "sad".
TEST(LevelScenario, ABurnLevelBurnedWithTheSecondChanceDeclinedIsLostWithTheMascotInTears) {
    EndRig rig;
    EndRig::SetStock("SecondChance", 0);
    ASSERT_TRUE(rig.Play(kCustomerDish));
    ASSERT_TRUE(rig.kit.Tap(KitchenLayout::DispenserPath("Patties")));
    auto offered = [] { return EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster); };
    ASSERT_TRUE(rig.kit.world.RunUntil(offered, 15)) << "the burn ends the level with the second-chance offer";
    rig.kit.world.RunFor(0.5f);
    Tap(rig, EndRig::Popups().ConfirmBuySupportBooster->buttonExit);
    ASSERT_TRUE(EndRig::Showing(rig.level->Lose));
    EXPECT_EQ(Mascot(*rig.level->Lose), "sad2");
}

}  // namespace

namespace {

TEST(LevelStart, APopupOpenedInTheLevelsFirstSecondIsClosedByOneAndAHalfSecondsInUnlessTheLevelPausedForIt) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "the level's own pause popup" : "a popup left over from the map");
        LevelRig kit;
        ASSERT_NE(kit.Start(kCustomerCoin), nullptr);
        ASSERT_TRUE(kit.world.RunUntil([] { return LevelRig::Level() != nullptr; }, 60));
        // Taken on the frame when the level's controller first exists, so every later moment is
        // measured from the level's own beginning and not from the start of loading.
        const float start = Engine::Time::time;  // the level's first frame
        ASSERT_TRUE(kit.RunUntilPlaying(60));
        ASSERT_LT(Engine::Time::time - start, 1.0f) << "the level runs within its first second";
        PopupController& popups = *LevelRig::Popups();
        if (paused) LevelRig::Level()->Pause();
        else popups.ShowQuit();
        ASSERT_EQ(popups.stackPopup.size(), 1u);
        // A copy of the stack's entry, kept so that the popup can still be asked about after the
        // stack has dropped it.
        const auto popup = popups.stackPopup.back();
        // The closing moment is bracketed at 1.4 and 1.6 seconds, since frames advance in steps
        // and need not land on 1.5 exactly.
        kit.world.RunUntil([&] { return Engine::Time::time - start >= 1.4f; }, 2);
        EXPECT_EQ(popups.stackPopup.size(), 1u) << "still up 1.4 s in";
        kit.world.RunUntil([&] { return Engine::Time::time - start >= 1.6f; }, 2);
        kit.world.Step();  // a destroyed popup is freed at the end of the frame
        if (paused) {
            EXPECT_NE(popup.Get(), nullptr) << "the level's pause popup stays: the level waits on it";
        } else {
            EXPECT_TRUE(popups.stackPopup.empty());
            EXPECT_EQ(popup.Get(), nullptr) << "the popup left from the map is gone";
        }
    }
}

}  // namespace
