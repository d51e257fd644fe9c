#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/button/BaseButton.h"
#include "foundation/button/TestScrollHelper.h"
#include "tests/engine/input/UiTestKit.h"
#include "tests/foundation/sound/SoundTestKit.h"

using namespace UiTestKit;
using Panterra::Utility::BaseButton;

namespace {

// Writes every action as it runs: hooks in capitals, callbacks in lower case, events as digits
// (1 press, 2 release, 3 double tap, 4 long tap).
class Probe : public BaseButton {
public:
    std::string log;
    void TaskOnPress() override { log += "P"; }
    void TaskOnRelease() override { log += "R"; }
    void TaskDoubleClick() override { log += "D"; }
    void TaskLongTap() override { log += "L"; }
    void OnLongUp() override { log += "U"; }
};

// Also writes the wiring it goes through, in brackets.
class WiringProbe : public Probe {
public:
    void OnTouchStart(const Engine::Gesture& g) override {
        if (g.picked() == &gameObject()) log += "[start]";
        BaseButton::OnTouchStart(g);
    }
    void OnTouchUp(const Engine::Gesture& g) override {
        if (g.picked() == &gameObject()) log += "[up]";
        BaseButton::OnTouchUp(g);
    }
    void OnLongTouchStart(const Engine::Gesture& g) override {
        if (g.picked() == &gameObject()) log += "[long start]";
        BaseButton::OnLongTouchStart(g);
    }
    void OnLongTouchUp(const Engine::Gesture& g) override {
        if (g.picked() == &gameObject()) log += "[long up]";
        BaseButton::OnLongTouchUp(g);
    }
    void OnPointerClick(Engine::PointerEventData& e) override {
        log += "[click]";
        BaseButton::OnPointerClick(e);
    }
};

struct Fixture {
    SoundTestKit::Service s;
    Engine::GameObject* canvas;
    Fixture() {
        MakeEventSystem();
        canvas = MakeCanvas();
    }
    template <class P = Probe>
    P* Make(const char* name, Engine::Vector2 at, bool longTap = false, bool doubleTap = false, bool animation = false,
            Engine::GameObject* parent = nullptr) {
        auto* g = Element(name, parent ? parent : canvas, at, {200, 200});
        g->SetActive(false);  // flags first: they choose the gestures when the button is enabled
        auto* b = g->AddComponent<P>();
        b->detectLongTap = longTap;
        b->detectDoubleClick = doubleTap;
        b->isAnimation = animation;
        b->isPlaySound = true;
        b->audio = {VeloraModule::Sound::SoundNameSe::TapButton, 1, 0};
        b->taskPress = [b] { b->log += "p"; };
        b->taskRelease = [b] { b->log += "r"; };
        b->taskDoubleClick = [b] { b->log += "d"; };
        b->taskLongTap = [b] { b->log += "l"; };
        b->pressEvent.AddListener([b] { b->log += "1"; });
        b->releaseEvent.AddListener([b] { b->log += "2"; });
        b->releaseDoubleEvent.AddListener([b] { b->log += "3"; });
        b->longTapEvent.AddListener([b] { b->log += "4"; });
        g->SetActive(true);
        return b;
    }
    std::size_t Sounds() const {
        auto* list = s.sound->HandedOut("TapButton");
        return list ? list->size() : 0;
    }
    Engine::TestWorld& w() { return s.world; }
};

}  // namespace

TEST(BaseButton, APlainButtonPressesGoingDownAndReleasesOnTheClick) {
    Fixture f;
    auto* b = f.Make("Plain", {0, 0});
    Down(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_EQ(b->log, "Pp1");
    EXPECT_TRUE(b->isPressDone);
    EXPECT_EQ(f.Sounds(), 0u);
    f.w().Steps(10);  // held: no second press
    Up(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_EQ(b->log, "Pp1Rr2");
    EXPECT_EQ(f.Sounds(), 1u);  // the release sound
    EXPECT_FALSE(b->isPressDone);

    // Lifted away after a press: the press stays pending, presses and code releases are ignored until a
    // click on the button.
    b->log.clear();
    Down(f.w(), ScreenOf(&b->gameObject()));
    MoveTo(f.w(), At(400, 400));
    Up(f.w(), At(400, 400));
    EXPECT_EQ(b->log, "Pp1");
    EXPECT_TRUE(b->isPressDone);
    b->Release();
    Down(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_EQ(b->log, "Pp1");
    Up(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_EQ(b->log, "Pp1Rr2");

    // ButtonCall runs the release actions with the press event, with no test and no sound.
    b->log.clear();
    b->SetEnable(false);
    EXPECT_EQ(b->GetComponent<Engine::Image>()->material, "GrayScale");
    Tap(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_EQ(b->log, "");
    std::size_t sounds = f.Sounds();
    b->ButtonCall();
    EXPECT_EQ(b->log, "Rr1");
    EXPECT_EQ(f.Sounds(), sounds);
    b->SetEnable(true);
    EXPECT_EQ(b->GetComponent<Engine::Image>()->material, "");
    Tap(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_EQ(b->log, "Rr1Pp1Rr2");
}

// The order the button's header states, one frame at a time: what goes down, what a hold and a lift run,
// the gestures before the UI's click, and in each action its hook, its callback, then its event.
TEST(BaseButton, EachFrameRunsTheHooksInTheOrderTheHeaderStates) {
    struct Case {
        const char* what;
        bool longTap, doubleTap;
        int holdFrames;  // before the lift
        const char* down;
        const char* lift;
        const char* secondDown;  // a second quick tap, when not null
        const char* secondLift;
    };
    const Case cases[] = {
        {"a plain tap", false, false, 0, "[start]Pp1", "[up][click]Rr2", nullptr, nullptr},
        {"a short tap with long-tap detection", true, false, 0, "[start]", "[up]Pp1[click]Rr2", nullptr, nullptr},
        {"a hold with long-tap detection", true, false, 60, "[start]", "[up][long up]U[click]Rr2", nullptr, nullptr},
        {"a double tap", false, true, 0, "[start]Pp1", "[up][click]Rr2", "[start]Pp1", "[up]Dd3[click]Rr2"},
        {"a double tap with long-tap detection", true, true, 0, "[start]", "[up]Pp1[click]Rr2", "[start]",
         "[up]Pp1Dd3[click]Rr2"},
    };
    for (const Case& c : cases) {
        Fixture f;
        auto* b = f.Make<WiringProbe>("Button", {0, 0}, c.longTap, c.doubleTap);
        const Engine::Vector2 at = ScreenOf(&b->gameObject());
        Down(f.w(), at);
        EXPECT_EQ(b->log, c.down) << c.what << ", going down";
        b->log.clear();
        if (c.holdFrames > 0) {
            f.w().Steps(c.holdFrames);
            EXPECT_EQ(b->log, "[long start]Ll4") << c.what << ", held";  // once, however long the hold
            b->log.clear();
        }
        Up(f.w(), at);
        EXPECT_EQ(b->log, c.lift) << c.what << ", lifted";
        if (!c.secondDown) continue;
        b->log.clear();
        Down(f.w(), at);
        EXPECT_EQ(b->log, c.secondDown) << c.what << ", going down again";
        b->log.clear();
        Up(f.w(), at);
        EXPECT_EQ(b->log, c.secondLift) << c.what << ", lifted again";
    }
}

TEST(BaseButton, WithThePunchThePressActionsWaitForItToEnd) {
    Fixture f;
    auto* b = f.Make("Punchy", {0, 0}, false, false, true);
    Tap(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_EQ(b->log, "Rr2");  // the release came first
    EXPECT_TRUE(b->pressSequence);
    f.w().RunFor(0.2f);
    EXPECT_EQ(b->log, "Rr2Pp1");
    EXPECT_FALSE(b->pressSequence);
    EXPECT_EQ(b->transform().localScale, (Engine::Vector3{1, 1, 1}));  // a punch ends where it began

    // Destroyed before the punch ends: the press actions are dropped.
    auto* other = f.Make("Gone", {0, 400}, false, false, true);
    std::string seen;
    other->taskPress = [&seen] { seen += "p"; };
    Down(f.w(), ScreenOf(&other->gameObject()));
    Engine::Destroy(&other->gameObject());
    f.w().RunFor(0.5f);
    EXPECT_EQ(seen, "");
}

TEST(BaseButton, WithLongTapDetectionAShortTapPressesAndAHoldLongPressesOnce) {
    Fixture f;
    auto* b = f.Make("Booster", {0, 0}, true);
    Down(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_EQ(b->log, "");  // no press going down
    Up(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_EQ(b->log, "Pp1Rr2");  // the simple tap presses, then the click releases

    b->log.clear();
    Down(f.w(), ScreenOf(&b->gameObject()));
    f.w().Steps(60);  // one second: the long tap
    EXPECT_EQ(b->log, "Ll4");
    EXPECT_TRUE(b->isLongTapDone);
    f.w().Steps(60);
    EXPECT_EQ(b->log, "Ll4");  // once per hold
    // A second finger meanwhile presses nothing.
    Tap(f.w(), ScreenOf(&b->gameObject()), 1);
    EXPECT_EQ(b->log.find('P'), std::string::npos);
    Up(f.w(), ScreenOf(&b->gameObject()));
    EXPECT_FALSE(b->isLongTapDone);
    EXPECT_EQ(b->log.substr(b->log.size() - 4), "URr2");  // long-press end, then the click's release
}

TEST(BaseButton, AFingerThatMovedOnBothAxesSkipsThePressOutsideTheLevel) {
    struct Case {
        const char* what;
        Engine::Vector2 move;
        bool gameplay;
        const char* log;
        bool sound;
    };
    const Case cases[] = {
        {"in place", {0, 0}, false, "Pp1Rr2", true},
        {"both axes by 5", {5, 5}, false, "Rr2", false},
        {"both axes by 1", {1, -1}, false, "Pp1Rr2", true},
        {"one axis only", {8, 0}, false, "Pp1Rr2", true},
        {"both axes in the level", {5, 5}, true, "Pp1Rr2", true},
    };
    for (const auto& c : cases) {
        Fixture f;
        if (c.gameplay) {
            Engine::SceneManager::RegisterBuilder("gameplay", [](Engine::Scene&) {});
            Engine::SceneManager::SetActiveScene(
                Engine::SceneManager::LoadNow("gameplay", Engine::LoadSceneMode::Additive));
        }
        auto* b = f.Make("Item", {0, 0}, true);
        Engine::Vector2 at = ScreenOf(&b->gameObject());
        Down(f.w(), at);
        MoveTo(f.w(), at + c.move);
        Up(f.w(), at + c.move);
        EXPECT_EQ(b->log, c.log) << c.what;
        EXPECT_EQ(f.Sounds(), c.sound ? 1u : 0u) << c.what;
    }

    // The muted sound holds until the next touch-up on the button: a release from code stays silent.
    Fixture f;
    auto* b = f.Make("Item", {0, 0}, true);
    Engine::Vector2 at = ScreenOf(&b->gameObject());
    Down(f.w(), at);
    MoveTo(f.w(), at + Engine::Vector2{4, 4});
    Up(f.w(), at + Engine::Vector2{4, 4});
    EXPECT_TRUE(b->IsSkipPlaySound);
    b->Release();
    EXPECT_EQ(f.Sounds(), 0u);
    Tap(f.w(), at);
    EXPECT_FALSE(b->IsSkipPlaySound);
    EXPECT_EQ(f.Sounds(), 1u);
}

TEST(BaseButton, ADoubleTapRunsOnceAndRestoringNeverSubscribesTwice) {
    Fixture f;
    auto* tray = f.Make("Tray", {0, 0}, false, true);
    auto count = [&] { return std::count(tray->log.begin(), tray->log.end(), 'D'); };
    Tap(f.w(), ScreenOf(&tray->gameObject()));
    Tap(f.w(), ScreenOf(&tray->gameObject()));
    EXPECT_EQ(count(), 1);
    EXPECT_NE(tray->log.find("Dd3"), std::string::npos);
    EXPECT_FALSE(tray->isDoubleClickDone);

    tray->RemoveDoubleClick();
    f.w().Steps(30);
    Tap(f.w(), ScreenOf(&tray->gameObject()));
    Tap(f.w(), ScreenOf(&tray->gameObject()));
    EXPECT_EQ(count(), 1);
    tray->RestoreDoubleClick();
    tray->RestoreDoubleClick();  // no preceding remove: already subscribed, nothing changes
    f.w().Steps(30);
    Tap(f.w(), ScreenOf(&tray->gameObject()));
    Tap(f.w(), ScreenOf(&tray->gameObject()));
    EXPECT_EQ(count(), 2);

    // A double tap over another button is not this one's.
    auto* other = f.Make("Other", {0, 500}, false, true);
    f.w().Steps(30);
    Tap(f.w(), ScreenOf(&other->gameObject()));
    Tap(f.w(), ScreenOf(&other->gameObject()));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(std::count(other->log.begin(), other->log.end(), 'D'), 1);

    // Disabling drops the subscriptions and the pending press (the image is still there to be hit).
    Down(f.w(), ScreenOf(&tray->gameObject()));
    EXPECT_TRUE(tray->isPressDone);
    tray->SetEnabled(false);
    EXPECT_FALSE(tray->isPressDone);
    Up(f.w(), ScreenOf(&tray->gameObject()));
    tray->log.clear();
    f.w().Steps(30);
    Tap(f.w(), ScreenOf(&tray->gameObject()));
    Tap(f.w(), ScreenOf(&tray->gameObject()));
    EXPECT_EQ(tray->log, "");
}

TEST(BaseButton, TheClickThatEndsAScrollDragIsNoTap) {
    Fixture f;
    auto* view = Element("Map", f.canvas, {0, 0}, {800, 800});
    view->AddComponent<Engine::Mask>();
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    auto* content = Element("Road", view, {0, 0}, {800, 3000}, false);
    scroll->content = content->GetComponent<Engine::RectTransform>();
    scroll->horizontal = false;
    auto* level = f.Make("Level1", {0, 0}, false, false, false, content);
    auto* helper = level->gameObject().AddComponent<TestScrollHelper>();

    Engine::Vector2 at = ScreenOf(&level->gameObject());
    Drag(f.w(), at, at + Engine::Vector2{0, 90}, 3);
    EXPECT_EQ(level->log.find('R'), std::string::npos);  // pressed going down, but no release
    EXPECT_FALSE(helper->isDrag);
    EXPECT_GT(content->transform().localPosition.y, 50);  // the drag reached the scroll view
    EXPECT_EQ(f.Sounds(), 0u);

    f.w().RunFor(3);
    level->log.clear();
    Tap(f.w(), ScreenOf(&level->gameObject()));
    EXPECT_EQ(level->log, "Pp1Rr2");
}

TEST(BaseButton, WithoutTheGrayMaterialADisabledButtonKeepsTheDefault) {
    Engine::TestWorld world;
    Engine::Assets::SetRoot(world.dataDir());  // no materials list here
    auto* g = Engine::GameObject::Create("Button");
    g->AddComponent<Engine::RectTransform>();
    auto* image = g->AddComponent<Engine::Image>();
    image->material = "Custom";
    auto* b = g->AddComponent<BaseButton>();
    b->SetEnable(false);
    EXPECT_FALSE(b->interactable);
    EXPECT_EQ(image->material, "");
}
