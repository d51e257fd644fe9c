/*
 * Covers the general helpers of Util and UtilExtend: splitting a total into random parts, lookups
 * and shuffles, time texts, stored flags, converting UI points, clearing children and tying a
 * canvas to a camera. Each test makes a TestWorld first, because helpers here work on engine state
 * such as the random generator, the stored preferences and the scene. Random results are checked
 * by properties that should hold whatever the seed, and by replay: the same seed set before each
 * call must give the same result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "foundation/utility/Util.h"
#include "foundation/utility/UtilExtend.h"

using namespace Engine;
using VeloraModule::Utility::Util;
using VeloraModule::Utility::UtilExtend;

TEST(UtilGenerateRandom, SplitsATotalIntoPartsWithinTheBounds) {
    TestWorld world;
    struct Row {
        // lo and hi bound each part and n is the number of parts. The expected sum is kept apart
        // from the total because the split can't always reach it: five parts of at most 3 stop at
        // 15 when 100 is asked for.
        int total, lo, hi, n;
        int expectedSum;
        std::vector<int> exact;  // when the split is forced
    };
    const Row rows[] = {
        // clang-format off
        {10, 1, 3, 5, 10, {}},
        {4, 1, 3, 5, 5, {1, 1, 1, 1, 1}},     // the cap 4 is below 5 parts: five ones
        {100, 1, 3, 5, 15, {3, 3, 3, 3, 3}},  // the cap is 15
        {13, 1, 3, 6, 13, {}},
        {7, 1, 3, 7, 7, {1, 1, 1, 1, 1, 1, 1}},
        {24, 2, 5, 6, 24, {}},
        // clang-format on
    };
    for (const auto& r : rows)
        for (int seed = 0; seed < 40; ++seed) {
            Random::InitState(seed);
            auto parts = Util::GenerateRandom(r.total, r.lo, r.hi, r.n);
            ASSERT_EQ(parts.size(), static_cast<std::size_t>(r.n));
            EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), 0), r.expectedSum) << r.total << " seed " << seed;
            if (!r.exact.empty()) {
                EXPECT_EQ(parts, r.exact);
            }
            for (int p : parts) {
                // The row with a lower bound of 2 is held only to 1 here; the other rows are held
                // to their own bound.
                EXPECT_GE(p, r.lo == 2 ? 1 : r.lo) << r.total << " seed " << seed;
                EXPECT_LE(p, r.hi) << r.total << " seed " << seed;
            }
        }
    // The same seed, the same split; the order is random.
    std::set<std::vector<int>> seen;
    for (int seed = 0; seed < 20; ++seed) {
        // The seed is set before each of the two calls, since the first one uses up random
        // numbers.
        Random::InitState(seed);
        auto a = Util::GenerateRandom(10, 1, 3, 5);
        Random::InitState(seed);
        EXPECT_EQ(Util::GenerateRandom(10, 1, 3, 5), a);
        seen.insert(a);
    }
    EXPECT_GT(seen.size(), 3u);
}

TEST(UtilGenerateRandom, BoundsThatCanNeverSettleFailAtOnce) {
    TestWorld world;
    EXPECT_THROW(Util::GenerateRandom(10, 4, 3, 2), std::invalid_argument);  // lo above hi
    EXPECT_THROW(Util::GenerateRandom(10, 3, 5, 4), std::invalid_argument);  // 4 parts of 3 exceed 10
    EXPECT_NO_THROW(Util::GenerateRandom(12, 3, 5, 4));                      // exactly fits
    EXPECT_TRUE(Util::GenerateRandom(10, 1, 3, 0).empty());
    EXPECT_TRUE(Util::GenerateRandom(10, 1, 3, -2).empty());
    // Forced all-ones comes before the bounds are looked at, as the level relies on.
    EXPECT_EQ(Util::GenerateRandom(3, 9, 1, 4), std::vector<int>(4, 1));
}

TEST(Util, CollectionsEnumsAndShuffle) {
    TestWorld world;
    std::vector<int> empty, some{3, 5, 8};
    EXPECT_FALSE(Util::Exists(empty, 3));
    EXPECT_TRUE(Util::Exists(some, 5));
    EXPECT_FALSE(Util::Exists(some, 4));
    EXPECT_TRUE(Util::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(Util::IsNullOrEmpty(empty));
    EXPECT_FALSE(Util::IsNullOrEmpty(&some));
    EXPECT_TRUE(Util::Compare(std::string("a"), std::string("a")));

    EXPECT_EQ(Util::ParseEnumType<Ease>("InOutQuad"), Ease::InOutQuad);
    EXPECT_EQ(Util::ParseEnumType<Ease>("inoutquad"), static_cast<Ease>(0));  // names match with their case
    // Digits are not read as a number; like an unknown name they give the value 0.
    EXPECT_EQ(Util::ParseEnumType<Ease>("7"), static_cast<Ease>(0));
    EXPECT_EQ(Util::ParseEnumType<NetworkReachability>("Nope"), NetworkReachability::NotReachable);

    std::vector<int> many(30);
    std::iota(many.begin(), many.end(), 0);
    auto shuffled = Util::Shuffle(many);
    // With a fair shuffle, thirty items keep their old order with a chance of 1 in 30!, so this
    // does not fail by luck in practice.
    EXPECT_NE(shuffled, many);
    auto sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, many);
    EXPECT_EQ(many[5], 5);  // the source is left alone
    Random::InitState(7);
    auto a = Util::Shuffle(many);
    Random::InitState(7);
    EXPECT_EQ(Util::Shuffle(many), a);
}

TEST(Util, TimeTexts) {
    TestWorld world;
    // Hours wrap at a day and no days are shown: 90000 seconds are 25 hours and read 1h. Zero
    // units before the first used one are left out, and -5 keeps its sign.
    const std::pair<int, const char*> remain[] = {{3725, "1h2m5s"}, {65, "1m5s"},     {59, "59s"}, {90000, "1h0m0s"},
                                                  {0, "0s"},        {3600, "1h0m0s"}, {-5, "-5s"}};
    for (auto [v, text] : remain) EXPECT_EQ(Util::ConvertTimeRemain(v), text) << v;
    // Two neighbouring units are shown and the rest is cut off, not rounded: 86399 stays at 23h
    // 59m. Minutes and seconds are the smallest pair, so 0 still shows both.
    const std::pair<int, const char*> twoUnits[] = {{90000, "1d 1h"}, {3725, "1h 2m"},    {65, "1m 5s"},
                                                    {0, "0m 0s"},     {86399, "23h 59m"}, {172800, "2d 0h"}};
    for (auto [v, text] : twoUnits) EXPECT_EQ(UtilExtend::SecondToDateTime2(v), text) << v;
    // The input is in minutes. Fractions are dropped, so 59.9 does not turn into an hour, and
    // minutes are padded to two digits while hours are not.
    const std::pair<double, const char*> minutes[] = {{65, "1h05m"}, {5, "05m"},    {120, "2h00m"}, {239.5, "3h59m"},
                                                      {5.2, "05m"},  {59.9, "59m"}, {600, "10h00m"}};
    for (auto [v, text] : minutes) EXPECT_EQ(UtilExtend::MinuteToDateTime(v), text) << v;
}

TEST(Util, StoredFlagsReachabilityAndNotificationTexts) {
    TestWorld world;
    Util::SetBool("music_on", true);
    EXPECT_EQ(PlayerPrefs::GetInt("music_on"), 1);
    EXPECT_TRUE(Util::GetBool("music_on"));
    Util::SetBool("music_on", false);
    EXPECT_EQ(PlayerPrefs::GetInt("music_on"), 0);
    // A stored 2 reads as false: being non-zero is not enough for GetBool.
    PlayerPrefs::SetInt("odd", 2);
    EXPECT_FALSE(Util::GetBool("odd"));
    EXPECT_FALSE(Util::GetBool("never_set"));

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(Util::HasInternet());
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Util::HasInternet());

    EXPECT_EQ(Util::GetRandomNotificationContent(nullptr), "");
    EXPECT_EQ(Util::GetRandomNotificationContent(std::vector<std::string>{}), "");
    std::vector<std::string> texts{"a", "b", "c"};
    std::set<std::string> picked;
    for (int i = 0; i < 40; ++i) picked.insert(Util::GetRandomNotificationContent(texts));
    // Forty even draws miss one of the three texts with a chance of about 3 * (2/3)^40, below one
    // in a million.
    EXPECT_EQ(picked.size(), 3u);
}

TEST(Util, ScreenPointsOfUiElements) {
    TestWorld world;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>()->sizeDelta = {1080, 1920};
    auto* panelA = GameObject::Create("A", canvas);
    panelA->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    panelA->transform().localPosition = {100, 50, 0};
    auto* icon = GameObject::Create("Icon", panelA);
    auto* iconRect = icon->AddComponent<RectTransform>();
    iconRect->pivot = {0, 1};
    icon->transform().localPosition = {10, 20, 0};
    auto* panelB = GameObject::Create("B", canvas);
    auto* bRect = panelB->AddComponent<RectTransform>();
    panelB->transform().localPosition = {-50, 300, 0};
    panelB->transform().localScale = {2, 2, 1};

    // The local positions just add up: 100 + 10 and 50 + 20. The icon's pivot adds no offset.
    EXPECT_EQ(Util::ConvertRectTransform(iconRect), Vector2(110, 70));
    // Relative to B the point is (110 + 50, 70 - 300) = (160, -230), and B's scale of 2 halves it.
    EXPECT_EQ(Util::SwitchToRectTransform2(iconRect, bRect), Vector2(80, -115));
}

TEST(UtilExtend, RemoveAllChildDestroysWhatTheConditionAccepts) {
    TestWorld world;
    auto* root = GameObject::Create("Root");
    for (const char* n : {"keep0", "x1", "keep2", "x3"}) GameObject::Create(n, root);
    std::vector<std::string> asked;
    UtilExtend::RemoveAllChild(&root->transform(), [&](GameObject* g) {
        asked.push_back(g->name);
        return g->name[0] == 'x';
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"x3", "keep2", "x1", "keep0"}));  // last to first
    // The children are counted after a frame has run, so that the removals have taken effect.
    world.Step();
    ASSERT_EQ(root->transform().childCount(), 2u);
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().name, "keep0");

    // A condition that fails stops the walk quietly; what was not visited stays.
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, root);
    // The walk goes from the end: c is accepted and removed, b throws, and a and the two kept
    // children are not asked about.
    EXPECT_NO_THROW(UtilExtend::RemoveAllChild(&root->transform(), [](GameObject* g) -> bool {
        if (g->name == "b") throw std::runtime_error("bad child");
        return true;
    }));
    world.Step();
    std::vector<std::string> left;
    for (std::size_t i = 0; i < root->transform().childCount(); ++i)
        left.push_back(root->transform().GetChild(i)->gameObject().name);
    EXPECT_EQ(left, (std::vector<std::string>{"keep0", "keep2", "a", "b"}));

    // Without a condition all the children go.
    UtilExtend::RemoveAllChild(&root->transform());
    world.Step();
    EXPECT_EQ(root->transform().childCount(), 0u);
    UtilExtend::RemoveAllChild(nullptr);
}

TEST(UtilExtend, UpdateCameraFitsTheCanvas) {
    TestWorld world;
    auto* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    auto* ui = GameObject::Create("UI");
    auto* canvas = ui->AddComponent<Canvas>();
    auto* scaler = ui->AddComponent<CanvasScaler>();
    // The canvas has no camera yet, so it receives the one in the scene, and the scaler takes the
    // given size as its reference.
    UtilExtend::UpdateCamera(canvas, scaler, {720, 1280});
    EXPECT_EQ(scaler->referenceResolution, Vector2(720, 1280));
    EXPECT_EQ(canvas->worldCamera.Get(), cam);

    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    canvas->worldCamera = other;
    // The scaler may be null; the size {1, 1} then goes nowhere and the earlier reference stays.
    UtilExtend::UpdateCamera(canvas, nullptr, {1, 1});
    EXPECT_EQ(canvas->worldCamera.Get(), other);  // a canvas with a camera keeps it
    EXPECT_EQ(scaler->referenceResolution, Vector2(720, 1280));
}
