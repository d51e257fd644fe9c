/*
 * Drives the lives manager through frames, clock jumps, pauses and destruction, and compares its
 * fields and events with the saved user data. A test that needs a past stores a life count and a
 * countdown start before it starts the manager, because loading turns the time since that start
 * into lives. While the manager runs, frames drive the countdown; after a pause or a new start the
 * clock decides. A loaded manager saves when it is destroyed, which lets a test close it and open
 * another on the same data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "foundation/GlobalFunction.h"
#include "foundation/core/ServiceLocator.h"
#include "tests/retention/RetentionFixture.h"

namespace RetentionTesting {
namespace {

using Lives = RetentionWorld;

TEST_F(Lives, TheTemplateCarriesTheSettings) {
    LivesManager* lives = FromTemplate();
    EXPECT_EQ(lives->DefaultMaxLives, 5);
    EXPECT_DOUBLE_EQ(lives->MinutesToRecover, 30.0);
    EXPECT_EQ(lives->CustomFullLivesText, "full_live_title");
    EXPECT_FALSE(lives->SimpleHourFormat);
    EXPECT_FALSE(lives->calculateSteps) << "nothing counts before Initialized";
}

TEST_F(Lives, CatchesUpOnTimeSpentAway) {
    struct Case {
        const char* what;
        int savedLives;
        std::optional<double> startMinutesAgo;  // none: a saved start of 0
        int lives;
        double secondsToNextLife;
        double savedStartMinutesAgo;
    };
    // A life takes 30 minutes. After 40 minutes one life is credited and 10 minutes remain as
    // progress, so 1200 seconds are left and the saved start moves to 10 minutes ago. A start that
    // lies in the future counts as now, which gives the full 1800 seconds.
    const Case cases[] = {
        // clang-format off
        {"40 minutes away", 2, 40, 3, 1200, 10},
        {"95 minutes away", 2, 95, 5, 0, 5},  // the loop stops at full: the start keeps the remainder
        {"a saved start of 0 counts as now", 2, std::nullopt, 2, 1800, 0},
        {"stored lives above the maximum", 7, 3, 5, 0, 3},
        {"the clock set back a day", 2, -24 * 60, 2, 1800, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        Saved(c.savedLives, c.startMinutesAgo ? MinutesAgo(*c.startMinutesAgo) : 0);
        LivesManager* lives = Started();
        EXPECT_EQ(lives->Lives(), c.lives) << c.what;
        EXPECT_NEAR(lives->SecondsToNextLife(), c.secondsToNextLife, 1e-6) << c.what;
        EXPECT_EQ(UDB::UserAssetCurrentLives(), c.lives) << c.what;
        EXPECT_EQ(UDB::UserAssetAssetRecoveryLivesStartTime(), MinutesAgo(c.savedStartMinutesAgo)) << c.what;
        EXPECT_TRUE(lives->calculateSteps) << c.what;
        // Destruction saves, so the manager must be gone before the next case stores its own lives
        // and start.
        Engine::Destroy(&lives->gameObject());
        world.Step();
    }
}

TEST_F(Lives, AClockSetBackNeverShowsMoreThanOneRecovery) {
    // The saved start lies a day ahead. Taken as it stands it would mean a wait of more than 24
    // hours; taken as now, the one missing life needs 30 minutes.
    Saved(4, MinutesAgo(-24 * 60));
    LivesManager* lives = Started();
    EXPECT_EQ(lives->RemainingTimeString(), "30:00");
    EXPECT_DOUBLE_EQ(lives->SecondsToFullLives(), 1800);
}

TEST_F(Lives, CountsDownByFramesAndGivesTheLifeOnTheFrameAfterZero) {
    Saved(2, MinutesAgo(40));
    LivesManager* lives = Started();
    ASSERT_EQ(lives->RemainingTimeString(), "20:00");
    EventProbe probe(*lives);

    // Loading has made 2 lives into 3 with 20 minutes left. These frames bring the countdown to
    // zero or just below, and the next frame is the one that finds it there and credits the life.
    world.RunFor(20 * 60);
    EXPECT_EQ(lives->Lives(), 3);
    EXPECT_LE(lives->SecondsToNextLife(), 0);
    EXPECT_EQ(lives->RemainingTimeString(), "00:00");

    // Clearing the probe leaves only the events of the crediting frame for the comparison below.
    probe.seen.clear();
    world.Step();
    EXPECT_EQ(lives->Lives(), 4);
    EXPECT_DOUBLE_EQ(lives->SecondsToNextLife(), 1800);
    EXPECT_EQ(lives->RemainingTimeString(), "30:00");
    EXPECT_EQ(UDB::UserAssetCurrentLives(), 4);
    EXPECT_EQ(UDB::UserAssetAssetRecoveryLivesStartTime(), Engine::Clock::NowTicks());
    // The gift's own notifyAll, then the countdown's events.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"recovery", "lives", "lives", "recovery"}));

    // The extra half second makes room for the frame after zero, on which the fifth life is given.
    world.RunFor(30 * 60 + 0.5f);
    EXPECT_EQ(lives->Lives(), 5);
    EXPECT_EQ(lives->SecondsToNextLife(), 0);
    probe.seen.clear();
    world.Steps(10);
    EXPECT_TRUE(probe.seen.empty()) << "at full lives the countdown is idle";
}

TEST_F(Lives, TimeInTheBackgroundIsCountedByTheClockNotByFrames) {
    Saved(2, MinutesAgo(40));
    LivesManager* lives = Started();  // 3 lives, 20 minutes to go, started 10 minutes ago
    Engine::Application::RaisePause(true);
    EXPECT_FALSE(lives->calculateSteps);
    world.RunFor(60);
    EXPECT_DOUBLE_EQ(lives->SecondsToNextLife(), 1200) << "no frame counts while paused";

    // The clock moves on without any frame, so the new countdown can come only from the start
    // time: 51 minutes less the 30 of one life leave 21, and 9 minutes are 540 seconds.
    Engine::Clock::Advance(40 * 60);
    Engine::Application::RaisePause(false);
    // 10 + 1 + 40 minutes since the countdown began: one life, 9 minutes to the next.
    EXPECT_EQ(lives->Lives(), 4);
    EXPECT_NEAR(lives->SecondsToNextLife(), 540, 1e-6);
    EXPECT_FALSE(lives->applicationWasPaused);
    EXPECT_TRUE(lives->calculateSteps);
}

TEST_F(Lives, GrantsOfInfiniteLivesExtendOnePeriodFromTheFirst) {
    LivesManager* lives = Started();
    const std::int64_t firstGrant = Engine::Clock::NowTicks();
    lives->GiveInifinite(30);
    world.RunFor(60);
    lives->GiveInifinite(30);
    // Zero and negative grants change nothing: the total stays at 30 + 30 minutes, where -5 would
    // otherwise shorten it.
    lives->GiveInifinite(0);
    lives->GiveInifinite(-5);
    EXPECT_EQ(lives->infiniteLivesMinutes, 60);
    // The later grant lengthens the period but keeps its start. Moving the start to the second
    // grant would give back the minute already used.
    EXPECT_EQ(lives->infiniteLivesStartTime.Ticks(), firstGrant);
    EXPECT_NEAR(lives->remainingSecondsWithInfiniteLives, 3600 - 60, 1e-3);
    EXPECT_EQ(UDB::UserAssetInfiniteLivesMinutes(), 60);
    EXPECT_EQ(UDB::UserAssetAssetInfiniteLivesStartTime(), firstGrant);
    EXPECT_EQ(lives->LivesText(), "∞");
    EXPECT_EQ(lives->RemainingTimeString(), "59:00");
}

TEST_F(Lives, InfiniteLivesUsedUpWhileClosedEndAndTheLivesCatchUp) {
    Engine::Clock::SetLocalNow(At(10, 0));
    Saved(2, MinutesAgo(20));
    LivesManager* lives = Started();
    lives->GiveInifinite(15);
    // Destroying the manager stands for closing the game; its state goes to the user data and the
    // next manager loads it.
    Engine::Destroy(&lives->gameObject());
    world.Step();

    // At 10:10 a full 30 minutes have passed since the countdown began at 09:40, enough for a
    // life, yet 5 of the 15 infinite minutes are left and the credit waits.
    Engine::Clock::SetLocalNow(At(10, 10));
    lives = Started();
    EXPECT_TRUE(lives->HasInfiniteLives());
    EXPECT_NEAR(lives->remainingSecondsWithInfiniteLives, 300, 1e-3);
    EXPECT_EQ(lives->Lives(), 2) << "no life is credited while infinite lives remain";
    Engine::Destroy(&lives->gameObject());
    world.Step();

    // At 10:20 the period is over. Forty minutes since 09:40 give one life and 10 minutes of
    // progress, which leaves 20 minutes, or 1200 seconds.
    Engine::Clock::SetLocalNow(At(10, 20));
    lives = Started();
    EXPECT_FALSE(lives->HasInfiniteLives());
    EXPECT_EQ(lives->infiniteLivesMinutes, 0);
    EXPECT_EQ(UDB::UserAssetInfiniteLivesMinutes(), 0);
    EXPECT_EQ(lives->Lives(), 3);  // the countdown began at 09:40
    EXPECT_NEAR(lives->SecondsToNextLife(), 1200, 1e-6);
    EXPECT_EQ(lives->LivesText(), "3");
}

TEST_F(Lives, TheInfiniteCountdownEndsByFramesAndAStandingZeroGivesALife) {
    Saved(3, MinutesAgo(0));
    LivesManager* lives = Started();
    // Set by hand, because below the maximum a countdown at 0 lasts only until the next frame
    // credits the life and starts again at 1800.
    lives->secondsToNextLife = 0;  // a countdown that stood at 0 when the period began
    lives->GiveInifinite(1);
    world.Step();
    EXPECT_EQ(lives->Lives(), 4) << "the countdown runs during infinite lives";
    EXPECT_DOUBLE_EQ(lives->SecondsToNextLife(), 1800);
    EventProbe probe(*lives);
    // The Step above and these 59.5 seconds together fill the one-minute period. The recovery
    // countdown loses the same 59.5 seconds, since it runs on beside the infinite one.
    world.RunFor(59.5f);  // lands on 0 exactly
    EXPECT_FALSE(lives->HasInfiniteLives());
    EXPECT_EQ(std::count(probe.seen.begin(), probe.seen.end(), "lives"), 1) << "the end of the period is told once";
    EXPECT_EQ(lives->infiniteLivesMinutes, 0);
    EXPECT_EQ(lives->infiniteLivesStartTime, Engine::DateTime::MinValue());
    EXPECT_NEAR(lives->SecondsToNextLife(), 1800 - 59.5, 1e-3);
}

TEST_F(Lives, ConsumingALife) {
    LivesManager* lives = Started();
    EventProbe probe(*lives);
    EXPECT_TRUE(lives->ConsumeLife());
    // The recovery event comes before the lives event, because leaving full lives first starts a
    // countdown.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"recovery", "lives"}));
    EXPECT_EQ(lives->Lives(), 4);
    EXPECT_DOUBLE_EQ(lives->SecondsToNextLife(), 1800);
    EXPECT_EQ(UDB::UserAssetCurrentLives(), 4);
    EXPECT_EQ(UDB::UserAssetAssetRecoveryLivesStartTime(), Engine::Clock::NowTicks());

    lives->GiveInifinite(10);
    probe.seen.clear();
    EXPECT_TRUE(lives->ConsumeLife()) << "free while infinite lives run";
    EXPECT_EQ(lives->Lives(), 4);
    EXPECT_TRUE(probe.seen.empty());

    // Writing the fields directly gives a player with no lives and no infinite time. A refused
    // life must leave the count at 0 and raise no event.
    lives->remainingSecondsWithInfiniteLives = 0;
    lives->lives = 0;
    EXPECT_FALSE(lives->CanPlay());
    EXPECT_FALSE(lives->ConsumeLife());
    EXPECT_EQ(lives->Lives(), 0);
    EXPECT_TRUE(probe.seen.empty());
}

TEST_F(Lives, AGiftLeavesTheCountdownRunningAndTheNextReturnCountsFromIt) {
    Saved(3, MinutesAgo(18));
    LivesManager* lives = Started();
    ASSERT_EQ(lives->RemainingTimeString(), "12:00");
    lives->GiveSlotLife(1);
    EXPECT_EQ(lives->Lives(), 4);
    EXPECT_EQ(lives->RemainingTimeString(), "12:00");
    // The gift saves a new start of now, while the running countdown keeps its 12 minutes. The two
    // disagree until the next return.
    EXPECT_EQ(UDB::UserAssetAssetRecoveryLivesStartTime(), Engine::Clock::NowTicks());

    Engine::Application::RaisePause(true);
    // On return the time is worked out from the gift: 30 - 20 = 10 minutes. Counted from the old
    // 12 minutes, a life would already have been due.
    Engine::Clock::Advance(20 * 60);
    Engine::Application::RaisePause(false);
    EXPECT_EQ(lives->Lives(), 4) << "20 minutes since the gift: no life yet";
    EXPECT_EQ(lives->RemainingTimeString(), "10:00");

    // 4 + 3 would be 7, so the gift is cut to the maximum of 5.
    lives->GiveSlotLife(3);
    EXPECT_EQ(lives->Lives(), 5) << "never above the maximum";
    lives->GiveSlotLife(1);
    EXPECT_EQ(lives->Lives(), 5);
}

TEST_F(Lives, FillingAndTheDebugButtons) {
    Saved(1, MinutesAgo(5));
    LivesManager* lives = Started();
    lives->FillLives();
    EXPECT_EQ(lives->Lives(), 5);
    EXPECT_EQ(lives->SecondsToNextLife(), 0);
    EXPECT_EQ(UDB::UserAssetCurrentLives(), 5);

    // With false only the maximum rises. Five of six lives is no longer full, so a countdown has
    // to start; with true, below, the lives are filled up to the new maximum of 7.
    lives->AddLifeSlots(1, false);
    EXPECT_EQ(lives->MaxLives(), 6);
    EXPECT_EQ(lives->Lives(), 5);
    EXPECT_DOUBLE_EQ(lives->SecondsToNextLife(), 1800) << "leaving full starts a countdown";
    lives->AddLifeSlots(1, true);
    EXPECT_EQ(lives->Lives(), 7);

    lives->ConsumeLife();
    // Resetting stores 5 lives and a start of 0 and then loads them again, which also takes the
    // maximum from 7 back to the default.
    lives->ResetSavedLives();
    EXPECT_EQ(UDB::UserAssetCurrentLives(), 5);
    EXPECT_EQ(UDB::UserAssetAssetRecoveryLivesStartTime(), 0);
    EXPECT_EQ(lives->recoveryStartTime.Ticks(), Engine::Clock::NowTicks()) << "loaded again: a start of 0 is now";
    EXPECT_EQ(lives->MaxLives(), 5) << "the raised maximum is not kept";
    EXPECT_EQ(lives->Lives(), 5);
}

TEST_F(Lives, RemainingTimeText) {
    struct Case {
        int lives;
        double countdown;
        double infinite;
        bool simple;
        const char* text;
    };
    // Fractions of a second are cut, so 1799.6 shows 29:59, and hours run past 24 instead of
    // turning into days. Infinite time takes the place of the full-lives text. The simple format
    // rounds to whole hours from one hour up and leaves shorter times as minutes and seconds.
    const Case cases[] = {
        // clang-format off
        {5, 0, 0, false, "full_live_title"},
        {4, 1799.6, 0, false, "29:59"},
        {4, 59.9996, 0, false, "01:00"},  // to the millisecond, as a span keeps it
        {4, -0.2, 0, false, "00:00"},     // a frame past zero
        {4, 3600, 0, false, "01:00:00"},
        {5, 0, 5400, false, "01:30:00"},
        {4, 90000, 0, false, "25:00:00"},
        {4, 9000, 0, true, ">2 hrs"},    // 2.5 hours, halves to even
        {4, 12600, 0, true, ">4 hrs"},   // 3.5 hours
        {4, 4320, 0, true, ">1 hr"},
        {4, 3599, 0, true, "59:59"},
        // clang-format on
    };
    // This manager is not initialized, so no load replaces the values that the table writes into
    // its fields.
    LivesManager* lives = FromTemplate();
    for (const auto& c : cases) {
        lives->lives = c.lives;
        lives->secondsToNextLife = c.countdown;
        lives->remainingSecondsWithInfiniteLives = c.infinite;
        lives->SimpleHourFormat = c.simple;
        EXPECT_EQ(lives->RemainingTimeString(), c.text) << c.lives << " lives, " << c.countdown << " s, " << c.infinite;
    }
    // Without a custom text, full lives fall back to the plain zero time.
    lives->CustomFullLivesText.clear();
    lives->lives = 5;
    lives->secondsToNextLife = 0;
    lives->remainingSecondsWithInfiniteLives = 0;
    EXPECT_EQ(lives->RemainingTimeString(), "00:00");
}

TEST_F(Lives, SecondsToFullLives) {
    LivesManager* lives = FromTemplate();
    lives->lives = 5;
    lives->secondsToNextLife = 0;
    EXPECT_EQ(lives->SecondsToFullLives(), 0);
    lives->lives = 2;
    lives->secondsToNextLife = 600;
    // Three lives are missing: the first needs the 600 seconds left on the countdown, the other
    // two 1800 each, 4200 in all.
    EXPECT_DOUBLE_EQ(lives->SecondsToFullLives(), 600 + 2 * 1800);
    EXPECT_TRUE(lives->CanPlay());
    EXPECT_FALSE(lives->HasMaxLives());
}

TEST_F(Lives, InitializedRegistersKeepsItAcrossLoadsAndRaisesTheDoneFlag) {
    EXPECT_FALSE(GlobalFunction::InitLiveManagerDone);
    EXPECT_FALSE(GlobalFunction::IsDoneLiveManager());
    LivesManager* first = FromTemplate();
    // Starts as true so that the check below also fails if loading raises no lives event at all.
    bool flagDuringLoad = true;
    first->OnLivesChanged.Subscribe([&] { flagDuringLoad = GlobalFunction::InitLiveManagerDone; });
    first->Initialized();
    EXPECT_FALSE(flagDuringLoad) << "the displays wait until the start-up is over";
    EXPECT_TRUE(GlobalFunction::InitLiveManagerDone);
    auto& registry = ServiceLocator::Instance();
    EXPECT_EQ(registry.Resolve<LivesManager>(), first);
    // The manager's object moves to the scene that outlives scene loads, so the registered pointer
    // stays valid across them.
    EXPECT_EQ(first->gameObject().scene(), &world.world().DontDestroyScene());

    LivesManager* second = Started();
    EXPECT_EQ(registry.Resolve<LivesManager>(), second) << "a later manager replaces the earlier";
    // On destruction a manager may remove only its own entry. Clearing the entry unconditionally
    // would unregister the second one, which is still running.
    Engine::Destroy(&first->gameObject());
    world.Step();
    EXPECT_EQ(registry.Resolve<LivesManager>(), second) << "the earlier one leaves the later's entry alone";

    second->ConsumeLife();
    // The field is changed without a save, so the 3 read back later can come only from the save on
    // destruction.
    second->lives = 3;  // not saved yet
    Engine::Destroy(&second->gameObject());
    world.Step();
    EXPECT_EQ(UDB::UserAssetCurrentLives(), 3) << "saved when it is destroyed";
    EXPECT_FALSE(registry.Contains<LivesManager>());
}

TEST_F(Lives, AManagerThatNeverLoadedLeavesTheSavedLivesAlone) {
    const std::int64_t start = MinutesAgo(5);
    Saved(2, start);
    // A manager that has not loaded holds the template's values. Saving them on destruction would
    // replace the stored 2 lives and their start.
    LivesManager* lives = FromTemplate();
    Engine::Destroy(&lives->gameObject());
    world.Step();
    EXPECT_EQ(UDB::UserAssetCurrentLives(), 2);
    EXPECT_EQ(UDB::UserAssetAssetRecoveryLivesStartTime(), start);
}

TEST_F(Lives, WithoutANotificationServiceTheFocusHandlerOnlyLogs) {
    // Two lives are missing, so losing focus is a case in which lives notices would be due if the
    // service were there.
    Saved(3, MinutesAgo(10));
    Started();
    Engine::Application::RaiseFocus(false);
    world.ExpectLogged(Engine::LogLevel::Error, "no PushNotification is running");
}

}  // namespace
}  // namespace RetentionTesting
