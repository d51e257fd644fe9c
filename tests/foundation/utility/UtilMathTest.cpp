/*
 * Pins down the results of four helpers: a weighted random pick, the price shown before a
 * discount, Bezier curves built from Bernstein weights, and sums of local positions up a chain of
 * UI parents. The random picks draw on the engine's shared generator, so the test that needs a
 * repeatable run sets the seed after its world exists.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "foundation/utility/Bezier2.h"
#include "foundation/utility/CurrencyHelper.h"
#include "foundation/utility/ProportionalSelection.h"
#include "foundation/utility/TraverseExtension.h"

using namespace Engine;
using Panterra::GameData::Int2Serialize;
using VeloraModule::BezierCurves::Bezier;
using VeloraModule::BezierCurves::Bezier2;
using VeloraModule::BezierCurves::EBezier;
using VeloraModule::Utility::CurrencyHelper;
using VeloraModule::Utility::ProportionalSelection;
using VeloraModule::Utility::TraverseExtension;

TEST(ProportionalSelection, ChoosesByWeight) {
    TestWorld world;
    // A weight of 0 must not win, even at the edge of the draw, hence the hundred tries.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ProportionalSelection::SelectItem({{7, 0}, {9, 5}}), 9);
    // With nothing to choose from, or only zero weights, the answer is 1, which need not be an id
    // in the list: ids 4 and 6 still give 1.
    EXPECT_EQ(ProportionalSelection::SelectItem({}), 1);
    EXPECT_EQ(ProportionalSelection::SelectItem({{4, 0}, {6, 0}}), 1);
    EXPECT_EQ(ProportionalSelection::SelectItem({{4, 3}}), 4);

    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[ProportionalSelection::SelectItem({{1, 1}, {2, 3}, {3, 0}})];
    EXPECT_EQ(counts.count(3), 0u);
    // Weight 3 of a total of 4 gives 0.75. Over 4000 draws one standard deviation is about 0.007,
    // so 0.03 leaves ample room.
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);
}

TEST(ProportionalSelection, ReplaysWithTheEngineSeed) {
    std::vector<int> first;
    const std::vector<Int2Serialize> weights{{1, 2}, {2, 2}, {3, 2}, {4, 2}};
    {
        TestWorld world;
        Random::InitState(42);
        for (int i = 0; i < 20; ++i) first.push_back(ProportionalSelection::SelectItem(weights));
    }
    TestWorld world;  // a new world makes a new shared generator
    Random::InitState(42);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) again.push_back(ProportionalSelection::SelectItem(weights));
    EXPECT_EQ(again, first);
}

TEST(CurrencyHelper, PriceBeforeTheSale) {
    TestWorld world;
    struct Row {
        double price;
        float sale;
        bool decimals;
        const char* text;
    };
    // The price before the sale is price / (1 - sale / 100): 10 at 70 percent off gives 10 / 0.3,
    // shown as 33.33. Without decimals the result is rounded to a whole unit, so 19,999.98 becomes
    // 20,000.
    const Row rows[] = {
        // clang-format off
        {0.99, 50, true, "$ 1.98"},
        {0.99, 50, false, "$ 2"},
        {10, 70, true, "$ 33.33"},
        {2.99, 33.3f, true, "$ 4.48"},
        {9999.99, 50, true, "$ 19,999.98"},
        {9999.99, 50, false, "$ 20,000"},
        {1.00495, 0, true, "$ 1.01"},  // 4 places first, ties to even: 1.0050, then 1.01
        {1.00485, 0, true, "$ 1.00"},  // 1.0048 (8 is even), then 1.00
        {3.99, 90, true, "$ 39.90"},
        // clang-format on
        // A full sale (remote data) has no price before it: the price itself.
        // clang-format off
        {4.99, 100, true, "$ 4.99"},
        {4.99, 150, true, "$ 4.99"},
        {4.99, std::numeric_limits<float>::quiet_NaN(), true, "$ 4.99"},
        // clang-format on
    };
    for (const auto& r : rows)
        EXPECT_EQ(CurrencyHelper::ConvertToCurrency(r.price, r.sale, "$", r.decimals), r.text)
            << r.price << " at " << r.sale;
    EXPECT_EQ(CurrencyHelper::ConvertToCurrency(1, 50, "USD", true), "USD 2.00");
}

TEST(Bezier, CurvesAndTheirArgumentErrors) {
    EXPECT_DOUBLE_EQ(Bezier::Ni(4, 2), 6);
    EXPECT_DOUBLE_EQ(Bezier::Ni(31, 15), 300540195);
    EXPECT_DOUBLE_EQ(Bezier::FactorialTable[20], 2432902008176640000.0);
    EXPECT_FLOAT_EQ(Bezier::Bernstein(3, 1, 0.5f), 0.375f);
    // At the ends of the curve a factor of 0 to the power 0 must count as 1, or the end points
    // would vanish.
    EXPECT_FLOAT_EQ(Bezier::Bernstein(3, 0, 0), 1);
    EXPECT_FLOAT_EQ(Bezier::Bernstein(3, 3, 1), 1);
    EXPECT_FLOAT_EQ(Bezier::Bernstein(3, 0, 1), 0);
    EXPECT_THROW(Bezier::Ni(40, 2), std::out_of_range);

    const std::vector<Vector2> three{{0, 0}, {0, 1}, {1, 1}};
    try {
        Bezier2 bad(EBezier::Cubic, three);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Number element of Control need equals to 4");
    }
    // Three points fit none of these orders either, yet the range message is expected: a bad order
    // is reported ahead of a wrong number of points.
    for (int order : {0, 32, -1}) {
        try {
            Bezier2 bad(static_cast<EBezier>(order), three);
            FAIL() << order;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Number control can not be greater than 31 or less than 1.") << order;
        }
    }

    Bezier2 cubic(EBezier::Cubic, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_EQ(cubic.ControlLength(), 3);
    EXPECT_EQ(cubic.Position(-0.5f), Vector2(0, 0));
    EXPECT_EQ(cubic.Position(0), Vector2(0, 0));
    EXPECT_EQ(cubic.Position(1), Vector2(1, 0));
    EXPECT_EQ(cubic.Position(3), Vector2(1, 0));
    // At 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8, so x is 3/8 + 1/8 and y is 3/8 + 3/8.
    Vector2 mid = cubic.Position(0.5f);
    EXPECT_FLOAT_EQ(mid.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.y, 0.75f);
    Bezier2 line(static_cast<EBezier>(1), {{2, 2}, {6, 10}});
    // A curve of order 1 is a straight line: x is 2 + 0.25 * 4 and y is 2 + 0.25 * 8.
    Vector2 q = line.Position(0.25f);
    EXPECT_FLOAT_EQ(q.x, 3);
    EXPECT_FLOAT_EQ(q.y, 4);
}

TEST(TraverseExtension, AncestorSums) {
    TestWorld world;
    auto make = [](const char* name, GameObject* parent, Vector3 pos, Vector2 amin, Vector2 amax) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform().localPosition = pos;
        auto* r = g->AddComponent<RectTransform>();
        r->anchorMin = amin;
        r->anchorMax = amax;
        return g;
    };
    GameObject* root = make("Canvas", nullptr, {540, 960, 0}, {0, 0}, {1, 1});  // stretches
    GameObject* safe = make("Safe", root, {3, 4, 0}, {0, 0}, {0, 0});           // pinned to a corner
    GameObject* panel = make("Panel", safe, {100, -50, 0}, {0.5f, 0.5f}, {0.5f, 0.5f});
    GameObject* slot = make("Slot", panel, {10, 20, 0}, {0, 0}, {1, 1});  // inner stretch: kept
    GameObject* icon = make("Icon", slot, {1, 2, 0}, {0.5f, 0.5f}, {0.5f, 0.5f});

    // The level counts objects starting with the icon itself: 2 adds the slot, (1, 2) + (10, 20),
    // and 5 reaches the canvas. A level of 0 or less adds nothing, and one beyond the root stops
    // there.
    const std::pair<int, Vector3> levels[] = {{0, {0, 0, 0}},     {-3, {0, 0, 0}},    {1, {1, 2, 0}},
                                              {2, {11, 22, 0}},   {3, {111, -28, 0}}, {5, {654, 936, 0}},
                                              {50, {654, 936, 0}}};
    for (auto [level, sum] : levels) EXPECT_EQ(TraverseExtension::TotalPositionAncestorSelf(icon, level), sum) << level;

    // From the root inward, the stretched canvas and the corner-pinned Safe are left out, up to
    // the centred panel. Panel, slot and icon remain: 100 + 10 + 1 and -50 + 20 + 2.
    EXPECT_EQ(TraverseExtension::TotalPositioEndNoChangeSelf(icon), Vector3(111, -28, 0));
    // The dropping stops at the first outer object that does not match.
    root->GetComponent<RectTransform>()->anchorMax = {1, 0.5f};
    EXPECT_EQ(TraverseExtension::TotalPositioEndNoChangeSelf(icon), Vector3(654, 936, 0));
    EXPECT_EQ(TraverseExtension::TotalPositioEndNoChangeSelf(static_cast<GameObject*>(nullptr)), Vector3());
}
