/*
 * Checks the arithmetic behind the UI against values worked out by hand: world to screen and back,
 * rectangles from anchors and pivots, canvas sort keys, and lookups by name. Each test starts a
 * TestWorld before it creates or looks up anything. No frame is stepped here, so sizes, positions
 * and keys have to be right as soon as the fields they depend on are set.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

TEST(UiModel, CameraWorldScreenRoundTrips) {
    TestWorld world;
    auto* g = GameObject::Create("Main Camera");
    g->tag = "MainCamera";
    auto* cam = g->AddComponent<Camera>();
    cam->orthographicSize = 5;
    // Off the origin on both axes, so a mapping that ignored the camera's position would fail.
    g->transform().localPosition = {2, -1, -10};
    ASSERT_EQ(Camera::main(), cam);
    // Depths differ because z must come back too. Some points lie outside the view, which spans y
    // from -6 to 4, so the mapping must not clamp.
    const Vector3 points[] = {{0, 0, 0}, {2, -1, 0}, {-3.5f, 4.25f, 100}, {7, 7, 1}};
    for (auto p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
        EXPECT_NEAR(back.z, p.z, 1e-4);
    }
    Vector3 centre = cam->WorldToScreenPoint({2, -1, 0});
    EXPECT_FLOAT_EQ(centre.x, Screen::width / 2.0f);
    EXPECT_FLOAT_EQ(centre.y, Screen::height / 2.0f);
    // orthographicSize is half the view's height: -1 + 5 = 4 is the top edge.
    EXPECT_FLOAT_EQ(cam->WorldToScreenPoint({2, 4, 0}).y, static_cast<float>(Screen::height));
}

TEST(UiModel, RectLayoutFromAnchorsAndPivot) {
    TestWorld world;
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1000, 2000};
    auto* rrt = root->AddComponent<RectTransform>();
    rrt->anchorMin = {0, 0};
    rrt->anchorMax = {1, 1};
    rrt->sizeDelta = {0, 0};
    // The rectangle is measured from its pivot, here the centre, so its corner is at minus half
    // the size.
    EXPECT_EQ(rrt->rect(), (Rect{-500, -1000, 1000, 2000}));

    auto* bar = GameObject::Create("Bar", root);
    auto* rt = bar->AddComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};  // stretched along the top
    rt->pivot = {0.5f, 1};
    // Across, the anchors span the parent's 1000, and the delta adds to that: 1000 - 100 = 900.
    // Vertically they coincide, so the delta is the height itself.
    rt->sizeDelta = {-100, 200};
    EXPECT_FLOAT_EQ(rt->rect().width, 900);
    EXPECT_FLOAT_EQ(rt->rect().height, 200);
    rt->SetAnchoredPosition({0, -10});
    // The anchor is the parent's top edge at y = 1000 and the pivot is the bar's top, hence 1000 -
    // 10.
    EXPECT_FLOAT_EQ(bar->transform().localPosition.y, 990);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
    EXPECT_FLOAT_EQ(rt->rect().width, 400);
    // The bar hangs from its pivot at 990 and is 200 high, so it covers y from 790 to 990.
    EXPECT_TRUE(rt->ContainsWorldPoint({0, 900}));
    EXPECT_FALSE(rt->ContainsWorldPoint({0, 700}));

    auto* icon = GameObject::Create("Icon", root);
    icon->AddComponent<RectTransform>();
    auto* img = icon->AddComponent<Image>();
    img->sprite = "coin";
    // The native size is found through the sprite's name, so it must be registered before
    // SetNativeSize.
    Sprites::SetSize("coin", {64, 48});
    img->SetNativeSize();
    EXPECT_EQ(icon->GetComponent<RectTransform>()->size(), (Vector2{64, 48}));
}

TEST(UiModel, DrawOrderIsLayerThenOrderThenHierarchy) {
    TestWorld world;
    auto make = [](const char* name, const char* layer, int order) {
        auto* g = GameObject::Create(name);
        auto* c = g->AddComponent<Canvas>();
        c->sortingLayerName = layer;
        c->sortingOrder = order;
        return g;
    };
    auto* a = make("A", "UI", 0);
    auto* b = make("B", "Default", 50);
    auto* c = make("C", "UI", -1);
    auto* child = GameObject::Create("Child", a);
    auto* nested = child->AddComponent<Canvas>();
    nested->sortingOrder = 99;  // not overriding: sorts with its parent canvas
    // B's order of 50 does not lift it over a canvas on a later layer. C and A share a layer, so
    // -1 against 0 decides; the child ties with A on both and falls back to the hierarchy.
    EXPECT_LT(DrawKeyOf(*b), DrawKeyOf(*c));
    EXPECT_LT(DrawKeyOf(*c), DrawKeyOf(*a));
    EXPECT_LT(DrawKeyOf(*a), DrawKeyOf(*child));
    nested->overrideSorting = true;
    EXPECT_EQ(DrawKeyOf(*child).order, 99);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Popup"), 2);  // a later layer is appended
}

TEST(UiModel, NamedResourcesCanBeMissing) {
    TestWorld world;
    EXPECT_NE(Resources::FindMaterial("GrayScale"), nullptr);
    EXPECT_EQ(Resources::FindMaterial("Sepia"), nullptr);
    // A missing text is an empty optional and a missing material a null pointer; neither lookup
    // throws.
    EXPECT_EQ(Resources::LoadText("../../CMakeLists.txt"), std::nullopt);
}
