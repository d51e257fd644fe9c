#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/level/LevelWorld.h"

namespace LevelTesting {
namespace {

using SpawnerTest = LevelWorld;
constexpr float kFrame = 1.0f / 60;

void ExpectTimes(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 5 * kFrame) << "arrival " << i;
}

TEST_F(SpawnerTest, TheControllerStartsFirstAndTheFirstRoundComesAfterTwoThreeTwoAndTwoSeconds) {
    Load();
    Begin();
    // The spawner's start read what the controller's start had set.
    EXPECT_EQ(level->CurrentCustomerLeft, 10);
    EXPECT_EQ(spawner->queueCustomerSpawn, 10);
    EXPECT_EQ(spawner->customerMax, 4);
    // SpawnCustomer runs 3 s into the level: arrivals 2, 5, 7 and 9 s after it; nobody more while four stand.
    ExpectTimes(Arrivals(20), {5, 8, 10, 12});
    EXPECT_EQ(spawner->ListStandingCustomer.Count(), 4u);
    EXPECT_EQ(level->CurrentCustomer, 4);
    EXPECT_EQ(level->CurrentCustomerLeft, 6);
    EXPECT_EQ(spawner->queueCustomerSpawn, 6);
    std::vector<int> ids;
    for (auto* c : Present()) ids.push_back(c->CustomerID);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));

    // A departure schedules the next customer after the filling time.
    const float left = Now();
    LeaveNow(Present()[0]);
    auto next = Arrivals(left + 10);
    ASSERT_FALSE(next.empty());
    EXPECT_NEAR(next[0], left + 6, 5 * kFrame);
    EXPECT_EQ(spawner->ListTotalCustomer.Count(), 4u);  // the one that left reached the wall
}

TEST_F(SpawnerTest, ADepartureSoonAfterACountdownStartedWaitsForItAndOneAndAHalfSeconds) {
    Load();
    Begin();
    Arrivals(5.5f);  // the first customer came at 5 s; the 3 s countdown of the second began then
    ASSERT_EQ(Present().size(), 1u);
    ASSERT_EQ(spawner->ListCustomerFillingTimer().size(), 1u);
    EXPECT_NEAR(spawner->ListCustomerFillingTimer()[0]->GetElapsedTime(), 0.5f, 2 * kFrame);
    LeaveNow(Present()[0]);
    auto timers = spawner->ListCustomerFillingTimer();
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_NEAR(timers[1]->CurrentFinishTime(), 2.5f + 1.5f, 2 * kFrame);
}

TEST_F(SpawnerTest, NoCustomerIsScheduledToArriveInTheLastSevenSecondsOfATimeLevel) {
    TimeLevel(60);
    Load();
    Begin();
    spawner->CancelSpawnCustomer();
    spawner->customerSpawnedCounter = spawner->customerMax;  // past the first round: the filling time serves
    VeloraModule::Timer::Timer* clock = level->CurrentTime();
    ASSERT_NE(clock, nullptr);
    struct Case {
        float left, fill;
        bool scheduled;
    };
    for (Case c : {Case{10, 4, false}, Case{10, 2, true}, Case{7, 0.5f, false}, Case{6, 0.1f, false}}) {
        SCOPED_TRACE(c.left);
        spawner->CancelSpawnCustomer();
        clock->IncreaseTime(c.left - clock->GetRemainTime());
        spawner->customerFillingTime = c.fill;
        spawner->SpawnCustomer();
        EXPECT_EQ(spawner->ListCustomerFillingTimer().size(), c.scheduled ? 1u : 0u);
    }
}

TEST_F(SpawnerTest, APauseShiftsArrivalsAndCancelledOrEmptiedCountdownsCreateNobody) {
    Load();
    Begin();
    world.RunFor(1);
    level->DoPause(false);  // holds the spawning routine's 3 s as well
    world.RunFor(5);
    level->DoContinue();
    auto first = Arrivals(14);
    ASSERT_GE(first.size(), 2u);
    EXPECT_NEAR(first[0], 10, 5 * kFrame);
    EXPECT_NEAR(first[1], 13, 5 * kFrame);

    // Tutorials hold customers back: pending countdowns are dropped and nobody comes.
    spawner->SpawnState = ECustomerControllerSpawnState::CannotSpawn;
    spawner->CancelSpawnCustomer();
    EXPECT_TRUE(Arrivals(30).empty());
    spawner->SpawnState = ECustomerControllerSpawnState::CanSpawn;

    // A queue that ran dry while a countdown was pending creates nobody and takes no stand.
    spawner->SpawnCustomer();
    ASSERT_EQ(spawner->ListCustomerFillingTimer().size(), 1u);
    spawner->queueCustomerSpawn = 0;
    const auto stands = spawner->CustomerStands;
    EXPECT_TRUE(Arrivals(Now() + 8).empty());
    EXPECT_EQ(spawner->CustomerStands, stands);
}

TEST_F(SpawnerTest, ACustomerLevelClosesAtItsLastCustomerAndEndsWhenTheLastOneReachesTheWall) {
    CustomerLevel(2);
    Load();
    Begin();
    ExpectTimes(Arrivals(12), {5, 8});
    ASSERT_EQ(ui->closedAt.size(), 1u);
    EXPECT_NEAR(ui->closedAt[0], 8, 5 * kFrame);
    auto present = Present();
    LeaveNow(present[0]);
    world.Step();
    EXPECT_EQ(ui->missionValue, 1);  // customers present plus still to come
    EXPECT_EQ(level->GameState, EGameplayState::Playing);
    LeaveNow(present[1]);
    world.Step();
    EXPECT_EQ(spawner->ListTotalCustomer.Count(), 0u);
    EXPECT_EQ(level->GameState, EGameplayState::NotPlaying);

    // The three-customers continue: the first round starts again.
    level->DoContinue();
    spawner->customerSpawnedCounter = 0;
    spawner->queueCustomerSpawn += 3;
    const float call = Now();
    spawner->SpawnCustomer();
    ExpectTimes(Arrivals(call + 8), {call + 2, call + 5, call + 7});
    std::vector<int> ids;
    for (auto* c : Present()) ids.push_back(c->CustomerID);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
}

TEST_F(SpawnerTest, ATimeLevelEndsWhenTimeIsOutAndTheLastCustomerHasWalkedOut) {
    TimeLevel(13);
    Load();
    Begin();
    // One customer at 5 s; at 7 s left nobody more is scheduled.
    ExpectTimes(Arrivals(13.5f), {5});
    // Time is up: the customer leaves and walks out, and the level runs until it reaches the wall.
    ASSERT_EQ(Present().size(), 1u);
    EXPECT_EQ(Present()[0]->customerState, ECustomerState::Leave);
    EXPECT_TRUE(Present()[0]->_isAngryByTimerMission);
    EXPECT_EQ(level->GameState, EGameplayState::Playing);
    EXPECT_EQ(level->CurrentCustomer, 0);
    EXPECT_TRUE(world.RunUntil([&] { return spawner->ListTotalCustomer.Count() == 0; }, 5));
    EXPECT_EQ(level->GameState, EGameplayState::NotPlaying);
    // Ended by the wall, and not by the timer as well: one end check (a win: this level has no target).
    EXPECT_EQ(Panterra::UserData::UserDatabaseController::UserTempPreviousGameState(), (std::vector<int>{1}));
}

TEST_F(SpawnerTest, TwoCustomersPresentNeverWearTheSameLook) {
    Load();
    Begin();
    Arrivals(13);
    std::set<int> looks;
    for (auto* c : Present()) looks.insert(c->idCustomer);
    EXPECT_EQ(looks.size(), 4u);
    // Fewer looks than customers: one is worn twice instead of the draw never ending.
    spawner->customerSkeletons.resize(1);
    spawner->_listCustomerId.clear();
    Customer* extra = spawner->CreateCustomer(spawner->customerContainer.Get(), {1, 0}, {0, 0, 0});
    Customer* another = spawner->CreateCustomer(spawner->customerContainer.Get(), {2, 0}, {0, 0, 0});
    ASSERT_TRUE(extra && another);
    EXPECT_EQ(extra->idCustomer, 0);
    EXPECT_EQ(another->idCustomer, 0);
}

TEST_F(SpawnerTest, TheSceneTemplateWalksInToItsStandAndIsRemovedAtTheWallAndCleanedUp) {
    Load();
    Begin();
    ASSERT_TRUE(world.RunUntil([&] { return spawner->ListStandingCustomer.Count() == 1; }, 10));
    Customer* c = spawner->ListStandingCustomer.Alive()[0];
    EXPECT_EQ(c->gameObject().tag, "Customer");
    EXPECT_NEAR(c->transform().localPosition.x, spawner->StandLocalPosition(c->StandPosition.key).x, 0.01f);
    EXPECT_FLOAT_EQ(c->totalWaitTime, 30);
    c->Leave();
    c->TransitionCustomer();
    EXPECT_TRUE(world.RunUntil([&] { return !c->gameObject().activeSelf(); }, 10));
    EXPECT_FALSE(spawner->ListTotalCustomer.Contains(c));

    // Back to the map: every customer present returns to the pool.
    ASSERT_TRUE(world.RunUntil([&] { return spawner->ListTotalCustomer.Count() >= 2; }, 20));
    level->CleanUp();
    for (Customer* p : spawner->ListTotalCustomer.Alive()) EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(SpawnerTest, ALeaveSubMissionEndsTheLevelThroughItsTutorialHook) {
    struct Case {
        const char* sub;
        bool ends;
    };
    for (Case c : {Case{"Leave", true}, Case{"Bonus", true}, Case{"Burn", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.sub ? c.sub : "none");
        if (c.sub) data->MissionTier3 = GD::StringIntSerialize{c.sub, 1};
        else data->MissionTier3.reset();
        Load();
        Begin();
        spawner->CustomerLeaveSubmission({1, 2, 0});
        EXPECT_EQ(level->GameState == EGameplayState::NotPlaying, c.ends);
    }
}

}  // namespace
}  // namespace LevelTesting
