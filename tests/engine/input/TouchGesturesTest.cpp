#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/PointerArea.h"
#include "engine/input/TouchGestures.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/input/UiTestKit.h"

using namespace Engine;
using namespace UiTestKit;

namespace {

// Every gesture of the frames it lived through, by kind, with what it carried.
struct GestureLog {
    std::vector<Gesture> all;
    std::vector<Event<const Gesture&>::Id> ids;
    GestureLog() {
        for (auto type : EnumValues<GestureType>())
            ids.push_back(TouchGestures::On(type).Subscribe([this](const Gesture& g) { all.push_back(g); }));
    }
    std::vector<GestureType> Kinds(bool withHeld = false) const {
        std::vector<GestureType> out;
        for (auto& g : all)
            if (withHeld || (g.type != GestureType::TouchDown && g.type != GestureType::LongTap)) out.push_back(g.type);
        return out;
    }
    int Count(GestureType t) const {
        int n = 0;
        for (auto& g : all) n += g.type == t;
        return n;
    }
    const Gesture* Last(GestureType t) const {
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->type == t) return &*it;
        return nullptr;
    }
};

using K = GestureType;

}  // namespace

TEST(TouchGestures, TapLongTapAndMovesAtTheirBounds) {
    // 1/60 s frames, long tap after 1 s: a finger held through 60 frames makes a long tap, 59 do not.
    struct Case {
        const char* what;
        int heldFrames;
        Vector2 moveTo;  // where the finger is moved in the first held frame
        std::vector<GestureType> expected;
        int downs, holds;
    };
    const Vector2 p{300, 300};
    const std::vector<Case> cases = {
        {"quick tap", 0, p, {K::TouchStart, K::TouchUp, K::SimpleTap}, 1, 0},
        {"held 59 frames", 59, p, {K::TouchStart, K::TouchUp, K::SimpleTap}, 60, 0},
        {"held 60 frames", 60, p, {K::TouchStart, K::LongTapStart, K::TouchUp, K::LongTapEnd}, 61, 1},
        {"held 90 frames", 90, p, {K::TouchStart, K::LongTapStart, K::TouchUp, K::LongTapEnd}, 91, 31},
        {"moved 10 px", 5, p + Vector2{6, 8}, {K::TouchStart, K::TouchUp, K::SimpleTap}, 6, 0},
        {"moved 11 px", 5, p + Vector2{11, 0}, {K::TouchStart, K::TouchUp}, 6, 0},
        {"moved, then held long", 70, p + Vector2{0, 30}, {K::TouchStart, K::TouchUp}, 71, 0},
    };
    for (const auto& c : cases) {
        TestWorld world;
        GestureLog log;
        Down(world, p);
        for (int i = 0; i < c.heldFrames; ++i) {
            if (i == 0 && c.moveTo != p) InputSimulator::TouchMove(0, c.moveTo);
            world.Step();
        }
        Up(world, c.heldFrames ? c.moveTo : p);
        EXPECT_EQ(log.Kinds(), c.expected) << c.what;
        EXPECT_EQ(log.Count(K::TouchDown), c.downs) << c.what;
        EXPECT_EQ(log.Count(K::LongTap), c.holds) << c.what;
    }
}

TEST(TouchGestures, DoubleTapNeedsTheSecondTouchWithinItsTime) {
    // The pause runs from the frame of the first lift to the frame of the second touch: waiting n frames
    // between them makes a pause of n + 1 frames, and 0.3 s is 18 frames.
    struct Case {
        int framesBetween;
        Vector2 secondAt;
        bool doubleTap;
    };
    const Vector2 p{300, 300};
    const Case cases[] = {
        {0, p, true}, {17, p, true}, {18, p, false}, {5, p + Vector2{30, 40}, true}, {5, p + Vector2{31, 40}, false}};
    for (const auto& c : cases) {
        TestWorld world;
        GestureLog log;
        Tap(world, p);
        world.Steps(c.framesBetween);
        Tap(world, c.secondAt);
        EXPECT_EQ(log.Count(K::SimpleTap), 2) << c.framesBetween;
        EXPECT_EQ(log.Count(K::DoubleTap), c.doubleTap ? 1 : 0) << c.framesBetween;
        if (c.doubleTap) {
            EXPECT_EQ(log.Kinds().back(), K::DoubleTap);  // after the second simple tap
        }
    }

    // Three quick taps make one double tap; a fourth pairs with the third.
    TestWorld world;
    GestureLog log;
    for (int i = 0; i < 4; ++i) Tap(world, p);
    EXPECT_EQ(log.Count(K::DoubleTap), 2);

    // The settings move the bounds.
    TouchGestures::settings().doubleTapTime = 0.5f;
    TouchGestures::settings().longTapTime = 0.25f;
    GestureLog later;
    world.Steps(60);
    Tap(world, p);
    world.Steps(25);
    Tap(world, p);
    EXPECT_EQ(later.Count(K::DoubleTap), 1);
    Hold(world, p, 15);
    EXPECT_EQ(later.Count(K::LongTapStart), 1);
}

TEST(TouchGestures, CarryThePickedElementAndRunWhileTimeIsStopped) {
    TestWorld world;
    Time::timeScale = 0;  // a paused game still takes taps
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto* canvas = MakeCanvas();
    auto* button = Element("Play", canvas, {0, 0}, {200, 100});
    button->AddComponent<Button>();
    auto* label = Element("Label", button, {0, 0}, {150, 50}, false);
    label->AddComponent<Text>()->text = "Play";
    auto* tray = GameObject::Create("Tray");
    tray->transform().localPosition = {0, 500, 0};
    tray->AddComponent<PointerArea>()->size = {120, 120};

    GestureLog log;
    Tap(world, ScreenOf(label));
    const Gesture* g = log.Last(K::SimpleTap);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isOverGui);
    EXPECT_EQ(g->pickedUIElement.Get(), button);  // the text belongs to the button that takes the click
    EXPECT_EQ(g->picked(), button);

    Tap(world, At(0, 500));
    g = log.Last(K::SimpleTap);
    EXPECT_FALSE(g->isOverGui);
    EXPECT_EQ(g->pickedUIElement.Get(), nullptr);
    EXPECT_EQ(g->pickedObject.Get(), tray);
    EXPECT_EQ(g->picked(), tray);
    Vector3 w = g->GetTouchToWorldPoint(100);
    EXPECT_NEAR(w.x, 0, 1e-3);
    EXPECT_NEAR(w.y, 500, 1e-3);
    EXPECT_NEAR(w.z, 100, 1e-3);

    Tap(world, At(400, -700));
    g = log.Last(K::SimpleTap);
    EXPECT_FALSE(g->isOverGui);
    EXPECT_EQ(g->picked(), nullptr);
}
