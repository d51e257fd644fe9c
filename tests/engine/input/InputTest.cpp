/*
 * Checks how touches, mouse events and keys queued through InputSimulator become the state that
 * Input reports frame by frame. The tests queue events, step the TestWorld and then read Input, so
 * nothing queued shows before a step. Events of one finger, or of the mouse, are spread over
 * successive frames, which is why a whole press and lift can be queued at once and then watched
 * one step at a time.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
// Keeps the order of Input::touches(), so one comparison checks the number of touches, their order
// and their phases.
std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (auto& t : Input::touches()) out.push_back(t.phase);
    return out;
}
}  // namespace

TEST(Input, EachFingerChangesOncePerFrameInTheOrderQueued) {
    TestWorld world;
    InputSimulator::TouchBegin(0, {10, 10});
    // Finger 0 has three events queued and so needs three frames: Began, Moved, Ended. Finger 1
    // does not wait behind them.
    InputSimulator::TouchMove(0, {15, 12});
    InputSimulator::TouchEnd(0, {20, 20});
    InputSimulator::TouchBegin(1, {500, 500});  // another finger goes down in the first frame too
    EXPECT_EQ(Input::touchCount(), 0);          // nothing before the next frame

    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Began}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 10}));

    world.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Stationary}));
    // The delta is taken from the previous frame's position: (15 - 10, 12 - 10) = (5, 2). Finger 1
    // has no event in this frame, so it is Stationary with a zero delta.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 2}));
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vector2{0, 0}));

    world.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Stationary}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{20, 20}));
    // rawPosition stays where the touch began, while position has followed the finger to the lift.
    EXPECT_EQ(Input::GetTouch(0).rawPosition, (Vector2{10, 10}));

    world.Step();
    // A lifted touch is listed for its Ended frame only. Finger 1 then moves up to index 0, so an
    // index into the touches is not a finger id.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST(Input, TheMouseIsOneTouchAndTheFirstTouchIsTheMouse) {
    TestWorld world;
    InputSimulator::MouseDown({100, 200});
    InputSimulator::MouseMove({110, 200});
    // The lift is given no point, so its position has to come from the move before it.
    InputSimulator::MouseUp();
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    world.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{110, 200}));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{110, 200}));  // lifted where it was
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // A moving mouse without a button is no touch.
    InputSimulator::MouseMove({7, 8});
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vector2{7, 8}));

    // A finger drives mouse button 0 and the mouse position as well.
    InputSimulator::TouchBegin(4, {300, 400});
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{300, 400}));
}

TEST(Input, WithMultitouchOffOnlyTheFirstFingerIsSeen) {
    TestWorld world;
    EXPECT_TRUE(Input::multiTouchEnabled());
    Input::SetMultiTouchEnabled(false);
    InputSimulator::TouchBegin(0, {1, 1});
    world.Step();
    InputSimulator::TouchBegin(1, {2, 2});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // The second finger stays unseen even once the first has lifted, until it lifts itself.
    InputSimulator::TouchEnd(0, {1, 1});
    // One frame shows finger 0 as Ended, the next drops it.
    world.Steps(2);
    InputSimulator::TouchMove(1, {3, 3});
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Both events belong to finger 1, so they take two frames. The unseen lift frees the finger,
    // and its new touch at (4, 4) is then the first one and is seen.
    InputSimulator::TouchEnd(1, {3, 3});
    InputSimulator::TouchBegin(1, {4, 4});
    world.Steps(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{4, 4}));

    // On again: fingers add up.
    Input::SetMultiTouchEnabled(true);
    // Finger 1 is still down from above, which makes two touches.
    InputSimulator::TouchBegin(2, {5, 5});
    world.Step();
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST(Input, KeysGoDownAndUpInSuccessiveFrames) {
    TestWorld world;
    // KeyPress covers both the down and the up, one frame apart; KeyDown leaves the key held.
    InputSimulator::KeyPress(KeyCode::Escape);
    InputSimulator::KeyDown(KeyCode::Space);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));  // held
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    world.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(InputSimulator::Pending(), 0u);
}

TEST(Input, TimeScaleDoesNotSlowInputTime) {
    // Four frames of 0.25 s make 1.0 s of input time even with game time stopped.
    TestWorld world{FixedFrame{0.25f}};
    Time::timeScale = 0;
    world.Steps(4);
    EXPECT_DOUBLE_EQ(Input::time(), 1.0);
}
