/*
 * Taps the overlay's main frame through the engine's input and checks that the click counter on it
 * is already up to date when the frame's own tap action reads it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/tutorial/OverlayKit.h"
#include "tutorial/ClickCountDetector.h"

using OverlayKit::Overlay;

TEST(ClickCountDetector, ADoubleTapOnTheMainFrameIsCountedBeforeTheFramesTapActionReadsIt) {
    Overlay o;
    TutorialFocus& focus = o.MainFocus();
    auto* counter = focus.GetComponent<ClickCountDetector>();
    ASSERT_NE(counter, nullptr);
    std::vector<int> seen;
    focus.Initialized(
        {1, 1, 1}, {-200, 300, 0}, [&] { seen.push_back(counter->clickCount); }, false, "", "");

    // Two taps through the engine's input, within the event system's double-click time.
    o.Tap(focus.gameObject());
    o.Tap(focus.gameObject());
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(counter->clickCount, 2);
    // The total adds up the click counts, not the taps: 1 for the first and 2 for the second make
    // 3.
    EXPECT_EQ(counter->totalCLick, 3);

    // A tap that misses the frame counts nothing.
    o.world.RunFor(1);
    UiTestKit::Tap(o.world, UiTestKit::At(400, -700));
    EXPECT_EQ(counter->totalCLick, 3);

    counter->ResetAll();
    EXPECT_EQ(counter->clickCount, 0);
    EXPECT_EQ(counter->totalCLick, 0);
    // The pause outlasts the double-click time, so the next tap starts again at 1.
    o.world.RunFor(1);
    o.Tap(focus.gameObject());
    EXPECT_EQ(counter->clickCount, 1);
    EXPECT_EQ(counter->totalCLick, 1);
}
