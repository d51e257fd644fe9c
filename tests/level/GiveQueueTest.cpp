/*
 * Checks the queue that hands dishes over from tapped trays. A tap stores its tray and a callback
 * in the controller and starts a drain that begins about 0.05 s later. A running drain takes one
 * entry per frame from the front, so several drains can empty the queue faster while the tap order
 * holds. The fixture records each callback with its frame number, and the tests compare order and
 * timing from that record.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/GameplayController.h"

namespace {

using Panterra::Controller::GameplayController;

struct GiveQueueTest : ::testing::Test {
    // At 60 frames per second the delay of 0.05 s is three frames, and the 0.2 s the tests run are
    // twelve.
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    GameplayController* level = Engine::GameObject::Create("Gameplay")->AddComponent<GameplayController>();
    std::vector<TrayContainer*> trays;
    std::vector<std::pair<std::string, int>> given;  // which tray, in which frame

    GiveQueueTest() {
        for (int i = 0; i < 4; ++i)
            trays.push_back(Engine::GameObject::Create("Tray" + std::to_string(i))->AddComponent<TrayContainer>());
    }
    void Tap(int tray) {
        TrayContainer* t = trays[tray];
        // The callback keeps a plain tray pointer. That works because an entry whose tray is
        // destroyed is dropped without its callback being run.
        level->OnGiveCallBack(t, [this, t] { given.emplace_back(t->name(), Engine::Time::frameCount); });
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (auto& g : given) out.push_back(g.first);
        return out;
    }
};

TEST_F(GiveQueueTest, TapsOfOneFrameAreHandedOverTogetherInOneLaterFrameInTapOrder) {
    world.Step();
    const int tapFrame = Engine::Time::frameCount;
    Tap(2);
    Tap(0);
    Tap(1);
    EXPECT_TRUE(given.empty());  // never inside the tap
    world.RunFor(0.2f);
    ASSERT_EQ(Order(), (std::vector<std::string>{"Tray2", "Tray0", "Tray1"}));
    // Three taps start three drains that wake in the same frame, and each takes one entry.
    EXPECT_EQ(given[0].second, given[1].second);
    EXPECT_EQ(given[1].second, given[2].second);
    EXPECT_GT(given[0].second, tapFrame);
    // 0.05 s after the tap, give or take a frame.
    const float delay = (given[0].second - tapFrame) * world.frameTime();
    // The small margin absorbs float rounding in the product of frames and frame time. Three or
    // four frames pass, two or five do not.
    EXPECT_GE(delay + 1e-4f, 0.05f);
    EXPECT_LE(delay, 0.05f + world.frameTime() + 1e-4f);
}

TEST_F(GiveQueueTest, TapsOfConsecutiveFramesAreHandedOverOnePerFrame) {
    world.Step();
    Tap(0);
    world.Step();
    Tap(1);
    world.RunFor(0.2f);
    ASSERT_EQ(Order(), (std::vector<std::string>{"Tray0", "Tray1"}));
    // The second entry was tapped one frame later and is handed over one frame later.
    EXPECT_EQ(given[1].second, given[0].second + 1);
}

TEST_F(GiveQueueTest, EachRunningDrainHandsOverOneEntryPerFrameAndTheOrderIsKept) {
    // Three taps in three frames: by the third hand-over two drains are running, and each takes one.
    world.Step();
    for (int i = 0; i < 3; ++i) {
        Tap(i);
        world.Step();
    }
    world.RunFor(0.2f);
    ASSERT_EQ(Order(), (std::vector<std::string>{"Tray0", "Tray1", "Tray2"}));
    EXPECT_EQ(given[1].second, given[0].second + 1);
    // If the first hand-over is in frame f, the second comes in f + 1. The third would be due in f
    // + 2 by its own drain, but the second drain is already running in f + 1 and takes it there.
    EXPECT_EQ(given[2].second, given[1].second);
}

TEST_F(GiveQueueTest, AnEntryWhoseTrayHasGoneIsDroppedAndTheRestGoOn) {
    world.Step();
    Tap(0);
    Tap(1);
    Tap(2);
    // Destroyed while its entry is still waiting, from the middle of the queue, so the entries on
    // both sides must stay matched to their own callbacks.
    Engine::Destroy(&trays[1]->gameObject());
    world.RunFor(0.2f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Tray0", "Tray2"}));
    // Trays and callbacks are kept in two lists that belong together by position. A dropped entry
    // has to leave both, or later trays would get the wrong callback.
    EXPECT_TRUE(level->listTrayGive.empty());
    EXPECT_TRUE(level->giveAction.empty());
}

TEST_F(GiveQueueTest, ADestroyedControllersPendingDrainsDoNothing) {
    world.Step();
    Tap(0);
    Tap(1);
    // The drains are already scheduled at this point, so they wake after their controller is gone
    // and must not touch it.
    Engine::Destroy(&level->gameObject());
    world.RunFor(0.2f);
    EXPECT_TRUE(given.empty());
}

TEST_F(GiveQueueTest, TheLevelPauseDoesNotHoldTheQueue) {
    world.Step();
    level->DoPause(false);
    Tap(3);
    world.RunFor(0.1f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Tray3"}));
}

}  // namespace
