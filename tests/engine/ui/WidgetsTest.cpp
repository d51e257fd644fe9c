#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/input/UiTestKit.h"

using namespace Engine;
using namespace UiTestKit;

TEST(Widgets, TogglesNotifyChangesAndAGroupKeepsOneOn) {
    TestWorld world;
    MakeEventSystem();
    auto* canvas = MakeCanvas();
    auto* groupObj = GameObject::Create("Group", canvas);
    auto* group = groupObj->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        auto* el = Element(("T" + std::to_string(i)).c_str(), groupObj, {i * 200.0f, 0}, {100, 100});
        auto* check = Element("Check", el, {0, 0}, {50, 50}, false);
        auto* t = el->AddComponent<Toggle>();
        t->graphic = check;
        t->SetGroup(group);
        t->onValueChanged.AddListener([&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"0+"}));
    Tap(world, ScreenOf(&toggles[2]->gameObject()));
    EXPECT_EQ(heard, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    EXPECT_TRUE(toggles[2]->graphic->activeSelf());
    EXPECT_FALSE(toggles[0]->graphic->activeSelf());

    // The one that is on stays on: switching off is not allowed.
    Tap(world, ScreenOf(&toggles[2]->gameObject()));
    EXPECT_TRUE(toggles[2]->isOn);
    EXPECT_EQ(heard.size(), 3u);
    group->allowSwitchOff = true;
    Tap(world, ScreenOf(&toggles[2]->gameObject()));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(heard.back(), "2-");

    // Without notice, and not while not interactable.
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard.size(), 4u);
    toggles[0]->interactable = false;
    Tap(world, ScreenOf(&toggles[0]->gameObject()));
    EXPECT_FALSE(toggles[0]->isOn);

    // A button: listeners in the order added, removed by id.
    auto* b = Element("Button", canvas, {0, -400}, {200, 100})->AddComponent<Button>();
    std::string order;
    auto first = b->onClick.AddListener([&] { order += "a"; });
    b->onClick.AddListener([&] { order += "b"; });
    Tap(world, ScreenOf(&b->gameObject()));
    b->onClick.RemoveListener(first);
    Tap(world, ScreenOf(&b->gameObject()));
    EXPECT_EQ(order, "abb");
    EXPECT_EQ(b->onClick.GetListenerCount(), 1u);
}

TEST(Widgets, TextStripsMarkupAndFindsTheLinkUnderAPoint) {
    TestWorld world;
    auto* canvas = MakeCanvas();
    auto* el = Element("Terms", canvas, {0, 0}, {400, 200}, false);
    auto* text = el->AddComponent<Text>();
    text->fontSize = 20;  // 10 units per character, lines 24 high, from the top left of the 400 x 200 box
    text->text = "Read <b>our</b> <link=\"https://example.org/terms\">terms</link> and <link='privacy'>privacy</link>";
    EXPECT_EQ(text->GetParsedText(), "Read our terms and privacy");
    ASSERT_EQ(text->linkInfo().size(), 2u);
    EXPECT_EQ(text->linkInfo()[0].linkId, "https://example.org/terms");
    EXPECT_EQ(text->linkInfo()[0].linkText, "terms");
    EXPECT_EQ(text->linkInfo()[0].linkTextfirstCharacterIndex, 9);
    EXPECT_EQ(text->linkInfo()[1].linkId, "privacy");
    EXPECT_EQ(text->lineCount(), 1);

    // Box left edge at x = -200, top at y = 100: character i spans [-200 + 10 i, -190 + 10 i].
    auto at = [](float x, float y) { return At(x, y); };  // canvas point to screen
    struct Case {
        float x, y;
        int link;
    };
    const Case cases[] = {{-200 + 95, 90, 0},  {-200 + 139, 90, 0}, {-200 + 141, 90, -1}, {-200 + 85, 90, -1},
                          {-200 + 200, 90, 1}, {-200 + 95, 70, -1}, {-200 + 95, 101, -1}};
    for (auto& c : cases) EXPECT_EQ(text->FindIntersectingLink(at(c.x, c.y), nullptr), c.link) << c.x << "," << c.y;

    // Wrapping moves whole words to the next line; centring moves the lines.
    el->GetComponent<RectTransform>()->sizeDelta = {150, 200};
    EXPECT_EQ(text->lineCount(), 2);  // "Read our terms " | "and privacy"
    EXPECT_EQ(text->FindIntersectingLink(at(-75 + 45, 100 - 30), nullptr), 1);
    text->alignment = TextAlignment::Center;
    EXPECT_EQ(text->FindIntersectingLink(at(-75 + 45, 100 - 30), nullptr), -1);  // "and privacy" is now centred
    EXPECT_FLOAT_EQ(text->preferredWidth(), 260);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 48);

    // Markup that is not ours stays text; without rich text nothing is markup.
    text->text = "a < b <3 <unknown>x</unknown>";
    EXPECT_EQ(text->GetParsedText(), "a < b <3 <unknown>x</unknown>");
    text->text = "<b>x</b>";
    text->richText = false;
    EXPECT_EQ(text->GetParsedText(), "<b>x</b>");
    EXPECT_EQ(text->characterCount(), 8);
}

TEST(Widgets, LayoutGroupsStackChildrenWithSpacingAndPadding) {
    TestWorld world;
    auto* canvas = MakeCanvas();
    auto* column = Element("Column", canvas, {0, 0}, {300, 600}, false);
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->padding = {5, 5, 20, 0};
    v->childAlignment = TextAnchor::UpperCenter;
    auto* a = Element("A", column, {0, 0}, {100, 50});
    auto* hidden = Element("Hidden", column, {0, 0}, {100, 70});
    auto* b = Element("B", column, {0, 0}, {200, 80});
    hidden->SetActive(false);
    world.Step();  // layouts are applied at the end of the frame
    // Top of the column at y = 300: A's top at 280, B's top at 280 - 50 - 10 = 220.
    EXPECT_FLOAT_EQ(a->transform().localPosition.y, 280 - 25);
    EXPECT_FLOAT_EQ(b->transform().localPosition.y, 220 - 40);
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, 0);
    EXPECT_EQ(v->PreferredSize(), (Vector2{210, 20 + 50 + 10 + 80}));

    // A row sized to its content by a fitter, on demand.
    auto* row = Element("Row", canvas, {0, 0}, {10, 10}, false);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 4;
    h->padding = {10, 10, 0, 0};
    h->childAlignment = TextAnchor::MiddleLeft;
    row->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    auto* x = Element("X", row, {0, 0}, {30, 30});
    auto* y = Element("Y", row, {0, 0}, {50, 20});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(row->GetComponent<RectTransform>()->size().x, 10 + 30 + 4 + 50 + 10);
    // The row is 104 wide from x = -52: X's left at -42, Y's at -42 + 34.
    EXPECT_FLOAT_EQ(x->transform().localPosition.x, -42 + 15);
    EXPECT_FLOAT_EQ(y->transform().localPosition.x, -8 + 25);
    EXPECT_FLOAT_EQ(y->transform().localPosition.y, 0);

    // Native sizes.
    Sprites::SetSize("atlas", {256, 128});
    auto* raw = Element("Raw", canvas, {0, 0}, {1, 1}, false)->AddComponent<RawImage>();
    raw->texture = "atlas";
    raw->uvRect = {0, 0, 0.5f, 1};
    raw->SetNativeSize();
    EXPECT_EQ(raw->GetComponent<RectTransform>()->size(), (Vector2{128, 128}));
}

TEST(Widgets, ScrollViewPositionsVelocityAndDrag) {
    TestWorld world;
    MakeEventSystem();
    auto* canvas = MakeCanvas();
    auto* view = Element("View", canvas, {0, 0}, {400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = Element("Content", view, {0, 0}, {400, 1400}, false);
    content->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    content->transform().localPosition = {0, 200, 0};  // content top at the view top
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    std::vector<float> heard;
    scroll->onValueChanged.AddListener([&](Vector2 p) { heard.push_back(p.y); });

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 1200);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 200 + 750);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);  // content no wider than the view
    world.Step();
    world.Step();
    heard.clear();

    // A fling: the content keeps going after the lift and slows down.
    Drag(world, At(0, 0), At(0, 100), 5);  // 20 px a frame
    float afterLift = content->transform().localPosition.y;
    EXPECT_GT(scroll->velocity.y, 300);
    world.Step();
    float next = content->transform().localPosition.y;
    EXPECT_GT(next, afterLift);
    world.Steps(30);
    EXPECT_LT(scroll->velocity.y, 0.5f * 1200);
    EXPECT_FALSE(heard.empty());
    scroll->StopMovement();

    // Past the end an elastic view springs back; a clamped one never goes past.
    scroll->SetVerticalNormalizedPosition(1);
    content->transform().localPosition.y = 150;  // 50 past the top
    world.RunFor(1);
    EXPECT_NEAR(content->transform().localPosition.y, 200, 0.5);
    scroll->movementType = ScrollMovementType::Clamped;
    Drag(world, At(0, 0), At(0, -200), 4);
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, 200);
}

TEST(Widgets, ScreenPointsMapThroughTheCanvasScaleAndWorldCameras) {
    TestWorld world;
    Screen::width = 540;
    Screen::height = 960;  // half the reference resolution
    auto* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    EXPECT_FLOAT_EQ(RectTransformUtility::ScaleFactor(*canvas->GetComponent<Canvas>()), 0.5f);
    auto* el = Element("El", canvas, {200, -100}, {100, 100});
    EXPECT_EQ(ScreenOf(el), (Vector2{270 + 100, 480 - 50}));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*el->GetComponent<RectTransform>(),
                                                                         {370 + 10, 430 + 20}, nullptr, local));
    EXPECT_EQ(local, (Vector2{20, 40}));
    scaler->matchWidthOrHeight = 1;
    Screen::width = 1080;  // wider than the reference: matched by height, still 0.5
    EXPECT_FLOAT_EQ(RectTransformUtility::ScaleFactor(*canvas->GetComponent<Canvas>()), 0.5f);

    // A world-space canvas is seen through the main camera.
    Screen::Reset();
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 480;  // two pixels per world unit
    auto* wc = MakeCanvas("World");
    wc->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    wc->GetComponent<RectTransform>()->anchorMax = {0, 0};
    auto* sign = Element("Sign", wc, {100, 50}, {40, 40});
    EXPECT_EQ(ScreenOf(sign), (Vector2{540 + 200, 960 + 100}));
    EXPECT_TRUE(
        RectTransformUtility::RectangleContainsScreenPoint(*sign->GetComponent<RectTransform>(), {740 + 38, 1060}));
    EXPECT_FALSE(
        RectTransformUtility::RectangleContainsScreenPoint(*sign->GetComponent<RectTransform>(), {740 + 42, 1060}));
}
