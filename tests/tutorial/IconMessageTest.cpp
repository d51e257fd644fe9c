/*
 * Drives the tutorial's speech bubble through its entrance: the body slides from its hidden
 * position to its place, and only then does the text appear. Simulated time is advanced in parts
 * of the slide, so the state halfway and at the end can both be checked. The second test
 * interrupts the slide, by a new entrance and by hiding the bubble.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/RectTransform.h"
#include "foundation/language/LanguageTextManager.h"
#include "tests/tutorial/OverlayKit.h"

using OverlayKit::Overlay;

namespace {

// Counts the times the bubble's text is shown.
class RevealProbe : public Engine::Component {
public:
    int shown = 0;
    void OnEnable() override { ++shown; }
};
bool TextShown(IconMessage& bubble) { return bubble.message->gameObject().activeSelf(); }
// Local to the bubble, so zero means fully slid in wherever the bubble itself was placed.
Engine::Vector3 Body(IconMessage& bubble) { return bubble.foreground->transform().localPosition; }

}  // namespace

ENGINE_COMPONENT(RevealProbe)

TEST(IconMessage, AnEntranceTalksOnceAndShowsTheTextOnlyWhenTheBodyHasSlidIn) {
    Overlay o;
    IconMessage& bubble = o.Bubble();
    const Engine::Vector3 hidden = bubble.basePosition;
    EXPECT_NE(hidden, (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(Body(bubble), hidden);

    Engine::AnimationState* state = bubble.anim->GetAnimationState();
    ASSERT_NE(state, nullptr);
    std::vector<std::string> started;
    // Subscribed before the entrance begins, otherwise the "<empty>" entry that precedes "talk"
    // would be missed.
    state->Start.Subscribe([&](Engine::TrackEntry& e) { started.push_back(e.AnimationName()); });
    int taps = 0;
    bubble.Initialized({-40, -380, 0}, "tutorial_skip", [&] { ++taps; });

    EXPECT_EQ(bubble.transform().localPosition, (Engine::Vector3{-40, -380, 0}));
    EXPECT_EQ(bubble.message->languageId, "tutorial_skip");
    EXPECT_EQ(started, (std::vector<std::string>{"<empty>", "talk"}));
    ASSERT_NE(state->GetCurrent(0), nullptr);
    EXPECT_FALSE(state->GetCurrent(0)->Loop);

    // The slide lasts about 0.2 s: here it is halfway, and the next 0.1 s plus one step complete
    // it and reveal the text.
    o.world.RunFor(0.1f);
    EXPECT_FALSE(TextShown(bubble));
    EXPECT_NE(Body(bubble), hidden);
    o.world.RunFor(0.1f);
    o.world.Step();
    EXPECT_TRUE(TextShown(bubble));
    EXPECT_EQ(Body(bubble), (Engine::Vector3{0, 0, 0}));

    // "talk" plays once and holds; a tap on the body runs the callback.
    o.world.RunFor(2);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "talk");
    EXPECT_TRUE(state->GetCurrent(0)->IsComplete());
    o.Tap(bubble.foreground->gameObject());
    EXPECT_EQ(taps, 1);

    // Hidden, it is ready for the next entrance.
    bubble.gameObject().SetActive(false);
    EXPECT_EQ(Body(bubble), hidden);
    EXPECT_FALSE(TextShown(bubble));
}

TEST(IconMessage, ASecondEntranceMidSlideRestartsItWithoutAnEarlyReveal) {
    Overlay o;
    IconMessage& bubble = o.Bubble();
    // Attached while the text is still hidden, so the count starts at 0 and catches even a reveal
    // that is undone before the next check.
    auto* probe = bubble.message->gameObject().AddComponent<RevealProbe>();
    bubble.Initialized({0, -400, 0}, "tutorial_skip", {});
    o.world.RunFor(0.1f);
    bubble.Display();
    // The first slide would have ended by now.
    o.world.RunFor(0.15f);
    // 0.25 s after the first entrance but only 0.15 s into the second, so a reveal here could only
    // come from the abandoned slide.
    EXPECT_FALSE(TextShown(bubble));
    EXPECT_EQ(probe->shown, 0);
    o.world.RunFor(0.05f);
    o.world.Step();
    EXPECT_TRUE(TextShown(bubble));
    EXPECT_EQ(probe->shown, 1);
    EXPECT_EQ(Body(bubble), (Engine::Vector3{0, 0, 0}));

    // Hidden mid-slide, it neither finishes the slide nor shows its text while hidden.
    bubble.gameObject().SetActive(false);
    bubble.gameObject().SetActive(true);
    bubble.Display();
    o.world.RunFor(0.1f);
    bubble.gameObject().SetActive(false);
    // Longer than a whole slide, so a slide still running on the hidden bubble would have moved
    // the body or raised the count.
    o.world.RunFor(0.5f);
    EXPECT_EQ(Body(bubble), bubble.basePosition);
    EXPECT_FALSE(TextShown(bubble));
    EXPECT_EQ(probe->shown, 1);
}
