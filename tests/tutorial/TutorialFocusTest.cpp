#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/language/LanguageTextManager.h"
#include "tests/tutorial/OverlayKit.h"

using OverlayKit::Overlay;

namespace {

Engine::Text& Label(TutorialFocus& focus) { return *focus.text->GetComponent<Engine::Text>(); }
bool Shown(const auto& ref) { return ref && ref->gameObject().activeSelf(); }

}  // namespace

TEST(TutorialFocus, ACaptionShowsWhiteAtScaleOneThenFadesAndGrowsOverThreeSecondsEasedInSine) {
    Overlay o;
    TutorialFocus& focus = o.MainFocus();
    Label(focus).color = {1, 0, 0, 0.2f};
    focus.text->transform().localScale = {3, 3, 3};
    focus.Initialized({1, 1, 1}, {0, 0, 0}, {}, false, "tutorial_skip", "");

    ASSERT_TRUE(Shown(focus.text));
    EXPECT_EQ(focus.text->languageId, "tutorial_skip");
    EXPECT_EQ(Label(focus).color, Engine::Color::white());
    EXPECT_FLOAT_EQ(focus.text->transform().localScale.x, 1);

    // ease in-sine at half time: 1 - cos(pi / 4)
    o.world.RunFor(1.5f);
    EXPECT_NEAR(Label(focus).color.a, 0.707f, 0.01f);
    EXPECT_NEAR(focus.text->transform().localScale.x, 1.146f, 0.01f);
    EXPECT_NEAR(focus.text->transform().localScale.y, 1.146f, 0.01f);
    o.world.RunFor(1.5f);
    EXPECT_NEAR(Label(focus).color.a, 0, 1e-4f);
    EXPECT_NEAR(focus.text->transform().localScale.x, 1.5f, 1e-4f);

    // An empty key hides the caption.
    focus.Initialized({1, 1, 1}, {0, 0, 0}, {}, false, "", "");
    EXPECT_FALSE(Shown(focus.text));

    // The light form shows it with its key and leaves colour and scale alone: no tween.
    Label(focus).color.a = 0.5f;
    focus.Initialized({1, 1, 1}, {0, 0, 0}, "tutorial_skip", {}, "");
    EXPECT_TRUE(Shown(focus.text));
    o.world.RunFor(1);
    EXPECT_FLOAT_EQ(Label(focus).color.a, 0.5f);
    EXPECT_FLOAT_EQ(focus.text->transform().localScale.x, 1.5f);
}

TEST(TutorialFocus, ChildrenAreSetBeforeTheCaptionAndThePictureSoTheHideFlagHidesOnlyTheRest) {
    struct Case {
        bool hideChildren;
        const char* key;
        const char* sprite;
        bool ring, caption, picture;
    };
    const Case cases[] = {
        {true, "tutorial_skip", "tutorial_lose_burn", false, true, true},
        {true, "", "", false, false, false},
        {false, "", "tutorial_lose_trash", true, false, true},
        {false, "tutorial_skip", "", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("hide ") + (c.hideChildren ? "on" : "off") + ", key '" + c.key + "', picture '" +
                     c.sprite + "'");
        Overlay o;
        TutorialFocus& focus = o.MainFocus();
        focus.Initialized({1.5f, 2, 1}, {120, -300, 0}, {}, c.hideChildren, c.key, c.sprite);
        EXPECT_EQ(Shown(focus.circle), c.ring);
        EXPECT_EQ(Shown(focus.text), c.caption);
        EXPECT_EQ(Shown(focus.loseImg), c.picture);
        if (c.picture) {
            EXPECT_EQ(focus.loseImg->sprite, c.sprite);
        }
        EXPECT_EQ(focus.transform().position(), (Engine::Vector3{120, -300, 0}));
        EXPECT_EQ(focus.transform().localScale, (Engine::Vector3{1.5f, 2, 1}));
    }

    Overlay o;
    TutorialFocus& focus = o.MainFocus();
    focus.HideAllComponent();
    EXPECT_FALSE(Shown(focus.circle) || Shown(focus.text) || Shown(focus.loseImg));
    focus.ShowAllComponent();
    EXPECT_TRUE(Shown(focus.circle) && Shown(focus.text) && Shown(focus.loseImg));
    // The light form leaves the children as they are, but for the picture it is given.
    focus.HideAllComponent();
    focus.Initialized({3, 2, 0}, {0, 400, 0}, "", {}, "tutorial_lose_leave");
    EXPECT_FALSE(Shown(focus.circle));
    EXPECT_TRUE(Shown(focus.loseImg));
    EXPECT_EQ(focus.transform().localScale, (Engine::Vector3{3, 2, 0}));
}

TEST(TutorialFocus, TheRingFillsOverItsDurationAndATapStopsItWhereItIs) {
    Overlay o;
    TutorialFocus& focus = o.MainFocus();
    int taps = 0;
    focus.Initialized(
        {1, 1, 1}, {0, 0, 0}, [&] { ++taps; }, false, "", "");
    EXPECT_FLOAT_EQ(focus.circle->fillAmount, 0);
    // The fill is set before the frame's time is added, so it lags by at most one frame's step.
    const float step = o.world.frameTime() / focus._duration;
    o.world.RunFor(0.175f);
    EXPECT_NEAR(focus.circle->fillAmount, 0.5f, step);
    o.world.RunFor(0.175f);
    o.world.Step();
    EXPECT_FLOAT_EQ(focus.circle->fillAmount, 1);

    // A second set-up starts it again from 0; a tap while it fills stops it there and runs the action once.
    focus.Initialized(
        {1, 1, 1}, {0, 0, 0}, [&] { ++taps; }, false, "", "");
    EXPECT_FLOAT_EQ(focus.circle->fillAmount, 0);
    o.world.RunFor(0.1f);
    o.Tap(focus.gameObject());
    EXPECT_EQ(taps, 1);
    const float stopped = focus.circle->fillAmount;
    EXPECT_GT(stopped, 0.2f);
    EXPECT_LT(stopped, 0.6f);
    o.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(focus.circle->fillAmount, stopped);

    // Hiding the frame empties the ring; shown and set up again, it fills from 0.
    focus.gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(focus.circle->fillAmount, 0);
    o.MainFocus().Initialized({1, 1, 1}, {0, 0, 0}, {}, false, "", "");
    o.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(focus.circle->fillAmount, 1);
}

TEST(TutorialFocus, ATapWhoseActionSetsTheFrameUpAgainKeepsTheNewRingFilling) {
    Overlay o;
    TutorialFocus& focus = o.MainFocus();
    int nextSteps = 0;
    focus.Initialized(
        {1, 1, 1}, {0, 0, 0},
        [&] {
            ++nextSteps;
            focus.Initialized({1, 1, 1}, {200, 0, 0}, {}, false, "", "");
        },
        false, "", "");
    o.world.RunFor(0.1f);
    o.Tap(focus.gameObject());
    EXPECT_EQ(nextSteps, 1);
    EXPECT_FLOAT_EQ(focus.circle->fillAmount, 0);
    o.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(focus.circle->fillAmount, 1);

    // The action given last is the only one a tap runs.
    o.Tap(focus.gameObject());
    EXPECT_EQ(nextSteps, 1);
}

TEST(TutorialFocus, TheLightFormTakesTapsAtTheFlatScaleOfTheTruckBlock) {
    Overlay o;
    TutorialFocus& focus = o.MainFocus();
    int taps = 0;
    focus.Initialized(
        {3, 2, 0}, {0, 500, 0}, "", [&] { ++taps; }, "");
    o.world.RunFor(0.1f);
    const float filling = focus.circle->fillAmount;
    EXPECT_GT(filling, 0);
    o.Tap(focus.gameObject());
    EXPECT_EQ(taps, 1);
    o.world.RunFor(0.5f);
    EXPECT_LT(focus.circle->fillAmount, 1);
    // Three times as wide: a tap beside the centre, off the unscaled frame, still lands.
    UiTestKit::Tap(o.world, UiTestKit::ScreenOf(&focus.gameObject()) + Engine::Vector2{300, 0});
    EXPECT_EQ(taps, 2);
}
