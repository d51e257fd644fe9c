/*
 * Follows one hand through its whole life: placed, left to pulse for three passes, placed again in
 * mid-pulse, then hidden. The number of active sequences is read along the way, so a second
 * placing has to replace the first pulse instead of adding to it, and hiding has to end it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Sequence.h"
#include "tests/tutorial/OverlayKit.h"

using OverlayKit::Overlay;

TEST(TutorialHand, PulsesWithoutEndUntilHiddenAndLeavesNoTweenRunning) {
    Overlay o;
    TutorialHand& hand = o.Hand();
    hand.transform().localScale = {2, 2, 2};
    hand.Initialized2({100, 200, 0}, {0, 0, 45});
    EXPECT_EQ(hand.transform().position(), (Engine::Vector3{100, 200, 0}));
    EXPECT_FLOAT_EQ(hand.transform().localEulerAngles.z, 45);
    EXPECT_EQ(hand.transform().localScale, (Engine::Vector3{1, 1, 1}));
    EXPECT_EQ(Engine::Sequence::ActiveCount(), 1u);

    // Each 2 s pass punches the scale in and brings it back to 1; z is never touched.
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        // Starts at the resting scale and keeps the lowest x of the pass, so the dip may fall on
        // any frame; the value after the 120th step has to be back near 1.
        float least = 1;
        for (int frame = 0; frame < 120; ++frame) {
            o.world.Step();
            least = std::min(least, hand.transform().localScale.x);
        }
        EXPECT_LT(least, 0.95f);
        EXPECT_NEAR(hand.transform().localScale.x, 1, 2e-3f);
        EXPECT_NEAR(hand.transform().localScale.y, 1, 2e-3f);
        EXPECT_FLOAT_EQ(hand.transform().localScale.z, 1);
    }

    // Placed again while pulsing: one pulse, from scale 1.
    o.world.RunFor(0.7f);
    hand.Initialized2({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(hand.transform().localScale, (Engine::Vector3{1, 1, 1}));
    o.world.Step();
    EXPECT_EQ(Engine::Sequence::ActiveCount(), 1u);

    hand.gameObject().SetActive(false);
    o.world.Step();
    EXPECT_EQ(Engine::Sequence::ActiveCount(), 0u);
}
