/*
 * Checks the id-based tween calls: delayed callbacks and moves that return an integer, which is
 * later used to ask about or cancel them. Each test steps its own TestWorld by hand at
 * quarter-second frames, so a one-second action ends on the fourth step. Cancelling works by id or
 * by object and leaves values where they stand, without running the completion callback.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/LegacyTween.h"

using namespace Engine;

TEST(LegacyTween, DelayedCallsRunOnceAndCancelByIdOrWithTheirOwner) {
    TestWorld world{FixedFrame{0.25f}};
    int calls = 0, cancelled = 0, owned = 0;
    int id = LegacyTween::DelayedCall(1, [&] { ++calls; });
    int other = LegacyTween::DelayedCall(0.5f, [&] { ++cancelled; });
    // The third call is tied to this object and its id is dropped, so only the object's end can
    // stop it.
    GameObject* bin = GameObject::Create("Bin");
    LegacyTween::DelayedCall(
        0.5f, [&] { ++owned; }, bin);
    EXPECT_NE(id, other);
    EXPECT_TRUE(LegacyTween::IsTweening(id));
    // Cancel reports whether it stopped something: a repeated cancel and an id that was never
    // handed out both return false without harm.
    EXPECT_TRUE(LegacyTween::Cancel(other));
    EXPECT_FALSE(LegacyTween::Cancel(other));
    EXPECT_FALSE(LegacyTween::Cancel(12345));
    Destroy(bin);
    // Three frames make 0.75 s. That is past the 0.5 s of the other two calls, which must stay
    // silent, and one frame short of the 1 s call.
    world.Steps(3);
    EXPECT_EQ(calls, 0);
    world.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(LegacyTween::IsTweening(id));
    // Two more seconds would reveal a call that repeats instead of ending after its first run.
    world.RunFor(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(owned, 0);
}

TEST(LegacyTween, MovesReturnIdsAndStopWhereTheyAreWhenCancelled) {
    TestWorld world{FixedFrame{0.25f}};
    GameObject* parent = GameObject::Create("Machine");
    // The parent's offset separates the two spaces: Move takes a world target, MoveLocal a local
    // one. Left goes from world 100 to 140 and right from local 0 to 40, which is the same motion
    // on screen.
    parent->transform().localPosition = {100, 0, 0};
    GameObject* left = GameObject::Create("PourerLeft", parent);
    GameObject* right = GameObject::Create("PourerRight", parent);
    bool done = false;
    int a = LegacyTween::Move(left, {140, 8, 0}, 1, [&] { done = true; });
    int b = LegacyTween::MoveLocal(right, {40, 8, 0}, 1);
    int call = LegacyTween::DelayedCall(2, [] {});
    world.Steps(2);
    // Two of four frames are half the way: 100 + 40 / 2 = 120 in world space, and 40 / 2 = 20
    // locally.
    EXPECT_EQ(left->transform().position(), Vector3(120, 4, 0));
    EXPECT_EQ(right->transform().localPosition, Vector3(20, 4, 0));
    EXPECT_TRUE(LegacyTween::Cancel(b));
    // Cancelling by object returns how many were stopped. Right's move and the delayed call, which
    // has no owner, are not counted.
    EXPECT_EQ(LegacyTween::Cancel(left), 1);  // its moves only
    EXPECT_FALSE(LegacyTween::IsTweening(a));
    EXPECT_TRUE(LegacyTween::IsTweening(call));
    world.RunFor(2);
    EXPECT_FALSE(done);
    EXPECT_EQ(left->transform().position(), Vector3(120, 4, 0));
    EXPECT_EQ(right->transform().localPosition, Vector3(20, 4, 0));

    // Starts from where the cancelled move left the object, (120, 4, 0), and takes two frames. The
    // same flag as before now turns true, so the earlier false came from the cancel and not from a
    // broken callback.
    int c = LegacyTween::Move(left, {100, 0, 0}, 0.5f, [&] { done = true; });
    world.Steps(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(LegacyTween::IsTweening(c));
    EXPECT_EQ(left->transform().position(), Vector3(100, 0, 0));
    EXPECT_THROW(LegacyTween::Move(nullptr, {}, 1), std::invalid_argument);
}
