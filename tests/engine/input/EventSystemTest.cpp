#include <gtest/gtest.h>

#include "engine/input/ExecuteEvents.h"
#include "engine/input/PointerArea.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/input/UiTestKit.h"

using namespace Engine;
using namespace UiTestKit;

namespace {

// Records the pointer events it receives, in order.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    std::vector<std::string> events;
    std::vector<int> clickCounts;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData& e) override {
        events.push_back("click");
        clickCounts.push_back(e.clickCount);
    }
    void OnInitializePotentialDrag(PointerEventData&) override { events.push_back("init"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// Only clicks.
class ClickCounter : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

}  // namespace

TEST(EventSystem, AClickReachesTheTopmostElementUnderThePoint) {
    TestWorld world;
    MakeEventSystem();
    auto* low = MakeCanvas("Low", 0);
    auto* high = MakeCanvas("High", 5);
    auto* a = Element("A", low, {0, 0}, {300, 300});
    auto* b = Element("B", high, {100, 0}, {300, 300});  // overlaps A on x in [-50, 150]
    auto* c = Element("C", low, {0, 0}, {100, 100});     // later sibling of A: above A, below B
    auto* ca = a->AddComponent<ClickCounter>();
    auto* cb = b->AddComponent<ClickCounter>();
    auto* cc = c->AddComponent<ClickCounter>();

    EXPECT_EQ(EventSystem::UIElementAt(At(0, 0)), b);
    Tap(world, At(0, 0));
    EXPECT_EQ(std::tuple(ca->clicks, cb->clicks, cc->clicks), std::tuple(0, 1, 0));
    Tap(world, At(-100, 0));  // outside B: C is smaller, so A
    EXPECT_EQ(std::tuple(ca->clicks, cb->clicks, cc->clicks), std::tuple(1, 1, 0));
    Tap(world, At(-40, 40));  // inside C and B: B's canvas is above
    EXPECT_EQ(cb->clicks, 2);

    high->GetComponent<Canvas>()->sortingOrder = -1;
    Tap(world, At(-40, 40));
    EXPECT_EQ(cc->clicks, 1);
    // Same canvas, sibling order decides: C moved below A.
    c->transform().SetAsFirstSibling();
    Tap(world, At(-40, 40));
    EXPECT_EQ(ca->clicks, 2);

    // A layer later in the list draws above: B's canvas on "UI" wins again despite its order.
    high->GetComponent<Canvas>()->sortingLayerName = "UI";
    Tap(world, At(0, 0));
    EXPECT_EQ(cb->clicks, 3);
}

TEST(EventSystem, MasksGroupsAndInteractabilityDecideWhatIsHit) {
    TestWorld world;
    MakeEventSystem();
    auto* canvas = MakeCanvas();
    auto* back = Element("Back", canvas, {0, 0}, {1000, 1000});
    auto* viewport = Element("Viewport", canvas, {0, 0}, {200, 200});
    viewport->AddComponent<Mask>();
    auto* inside = Element("Inside", viewport, {0, 0}, {100, 100});
    auto* clipped = Element("Clipped", viewport, {300, 0}, {100, 100});  // outside the mask
    auto* cBack = back->AddComponent<ClickCounter>();
    auto* btn = inside->AddComponent<Button>();
    int buttonClicks = 0;
    btn->onClick.AddListener([&] { ++buttonClicks; });
    auto* cClipped = clipped->AddComponent<ClickCounter>();

    Tap(world, At(300, 0));
    EXPECT_EQ(cClipped->clicks, 0);
    EXPECT_EQ(cBack->clicks, 1);  // the clipped element is not there for the pointer

    Tap(world, At(0, 0));
    EXPECT_EQ(buttonClicks, 1);
    btn->interactable = false;
    Tap(world, At(0, 0));
    EXPECT_EQ(buttonClicks, 1);
    btn->interactable = true;
    auto* group = viewport->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(world, At(0, 0));
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(cBack->clicks, 1);  // the button was hit, it only would not act
    group->interactable = true;
    group->blocksRaycasts = false;
    Tap(world, At(0, 0));
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(cBack->clicks, 2);  // raycasts pass through the group to what lies below

    // Pressed on one element, lifted on another: no click for either.
    group->blocksRaycasts = true;
    Down(world, At(0, 0));
    Up(world, At(400, 400));
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(cBack->clicks, 2);
}

TEST(EventSystem, ReleaseSendsUpThenClickThenEndOfDragAndCountsQuickClicks) {
    TestWorld world;
    MakeEventSystem();
    auto* canvas = MakeCanvas();
    auto* el = Element("El", canvas, {0, 0}, {400, 400});
    auto* rec = el->AddComponent<PointerRecorder>();

    Drag(world, At(0, 0), At(0, 30), 3);  // 10 px per frame: the drag starts at the threshold
    EXPECT_EQ(rec->events,
              (std::vector<std::string>{"down", "init", "begin", "drag", "drag", "drag", "up", "click", "end"}));
    // A drag that stays under the threshold is only a press.
    rec->events.clear();
    Drag(world, At(0, 0), At(9, 0), 3);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "init", "up", "click"}));

    // Clicks counted while they follow within 0.3 s on the same object.
    world.Steps(30);
    rec->clickCounts.clear();
    Tap(world, At(0, 0));
    Tap(world, At(0, 0));
    Tap(world, At(0, 0));
    world.Steps(20);
    Tap(world, At(0, 0));
    EXPECT_EQ(rec->clickCounts, (std::vector<int>{1, 2, 3, 1}));

    // No event system, no pointer events.
    Destroy(FindGameObject("EventSystem"));
    world.Step();
    rec->events.clear();
    Tap(world, At(0, 0));
    EXPECT_TRUE(rec->events.empty());
}

TEST(EventSystem, ADragTakenByTheScrollViewCancelsTheButtonsClick) {
    TestWorld world;
    MakeEventSystem();
    auto* canvas = MakeCanvas();
    auto* view = Element("Scroll", canvas, {0, 0}, {600, 600});
    view->AddComponent<Mask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = Element("Content", view, {0, 0}, {600, 2000}, false);
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    auto* item = Element("Item", content, {0, 0}, {200, 100});
    auto* btn = item->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });

    Drag(world, ScreenOf(item), ScreenOf(item) + Vector2{0, 60}, 6);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(content->transform().localPosition.y, 40);  // the content followed the finger
    EXPECT_FALSE(scroll->isDragging());

    world.Steps(120);  // let the glide settle
    Tap(world, ScreenOf(item));
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, SceneObjectsTakeClicksUnlessTheUIIsOverThem) {
    TestWorld world;
    MakeEventSystem();
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto* trayA = GameObject::Create("TrayA");
    trayA->AddComponent<PointerArea>()->size = {100, 100};
    auto* trayB = GameObject::Create("TrayB");
    trayB->transform().localPosition = {40, 0, 0};
    trayB->AddComponent<PointerArea>()->size = {100, 100};
    auto* ca = trayA->AddComponent<ClickCounter>();
    auto* cb = trayB->AddComponent<ClickCounter>();

    EXPECT_EQ(EventSystem::SceneObjectAt(At(20, 0)), trayB);  // the later one is drawn above
    Tap(world, At(-40, 0));
    Tap(world, At(20, 0));
    EXPECT_EQ(std::pair(ca->clicks, cb->clicks), std::pair(1, 1));

    // A scaled object is touchable over its scaled area.
    trayA->transform().localScale = {2, 2, 1};
    Tap(world, At(-90, 90));
    EXPECT_EQ(ca->clicks, 2);

    auto* canvas = MakeCanvas();
    auto* panel = Element("Panel", canvas, {0, 0}, {400, 400});
    auto* cp = panel->AddComponent<ClickCounter>();
    Tap(world, At(20, 0));
    EXPECT_EQ(std::pair(cb->clicks, cp->clicks), std::pair(1, 1));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(At(20, 0)));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(At(400, 0)));
}

TEST(EventSystem, HandlersFoundUpTheHierarchyAndOneThatThrowsIsLogged) {
    TestWorld world;
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent);
    auto* counter = parent->AddComponent<ClickCounter>();
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), parent);
    counter->SetEnabled(false);
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), nullptr);
    counter->SetEnabled(true);

    struct Thrower : Component, IPointerClickHandler {
        void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    parent->AddComponent<Thrower>();
    PointerEventData data;
    EXPECT_TRUE(
        ExecuteEvents::Execute<IPointerClickHandler>(parent, [&](IPointerClickHandler& h) { h.OnPointerClick(data); }));
    EXPECT_EQ(counter->clicks, 1);
    world.ExpectLogged(LogLevel::Exception, "boom");
}

// Each object placed a different way; the point given for it must come back to it through the raycast.
TEST(EventSystem, TheScreenPointOfAnObjectIsWhereTheRaycastFindsIt) {
    TestWorld world;
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {100, 50, 0};
    cam->AddComponent<Camera>()->orthographicSize = 480;  // two pixels per world unit

    auto* machine = GameObject::Create("Machine");
    machine->transform().localPosition = {-100, -200, 0};
    machine->transform().localScale = {2, 2, 1};
    auto* tray = GameObject::Create("Tray", machine);
    tray->transform().localPosition = {50, 0, 0};
    auto* area = tray->AddComponent<PointerArea>();
    area->size = {40, 40};
    area->offset = {10, -5};  // the area, not the object's origin, is aimed at

    auto* overlay = MakeCanvas("Overlay");
    overlay->AddComponent<CanvasScaler>()->referenceResolution = {540, 960};  // two pixels per canvas unit
    auto* button = Element("Button", overlay, {-100, 300}, {60, 40});
    button->GetComponent<RectTransform>()->pivot = {0, 0};  // the rectangle's centre lies off the position

    // A picture on no rectangle of its own is hit where it is drawn: its picture's size around its position.
    auto* badge = GameObject::Create("Badge", overlay);
    badge->transform().localPosition = {200, -300, 0};
    badge->AddComponent<Image>();

    auto* board = MakeCanvas("Board");
    board->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    board->transform().localPosition = {300, 100, 0};
    auto* sign = Element("Sign", board, {20, 0}, {50, 50});

    struct Case {
        GameObject* object;
        Vector2 expected;
    };
    // Tray: world (-100 + 2 * (50 + 10), -200 + 2 * -5) = (20, -210), 2 px per unit around the camera.
    // Button: canvas (-100 + 30, 300 + 20) scaled by 2 from the screen centre.
    // Sign: world (320, 100) through the camera.
    for (const Case& c :
         {Case{tray, {540 + 2 * (20 - 100), 960 + 2 * (-210 - 50)}}, Case{button, {540 + 2 * -70, 960 + 2 * 320}},
          Case{badge, {540 + 2 * 200, 960 + 2 * -300}}, Case{sign, {540 + 2 * (320 - 100), 960 + 2 * (100 - 50)}}}) {
        SCOPED_TRACE(c.object->name);
        auto point = EventSystem::ScreenPointOf(*c.object);
        ASSERT_TRUE(point);
        EXPECT_NEAR(point->x, c.expected.x, 0.01f);
        EXPECT_NEAR(point->y, c.expected.y, 0.01f);
        auto hits = EventSystem::RaycastAll(*point);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject.Get(), c.object);
    }

    // Without a camera nothing places a scene object or a world-space canvas; an overlay needs none.
    Destroy(cam);
    world.Step();
    EXPECT_FALSE(EventSystem::ScreenPointOf(*tray));
    EXPECT_FALSE(EventSystem::ScreenPointOf(*sign));
    EXPECT_TRUE(EventSystem::ScreenPointOf(*button));
}
