/*
 * Checks easing functions, keyed curves and Catmull-Rom paths as plain calculations from a number
 * to a value, with no world, objects or frames involved. The eases are pinned twice: by single
 * worked values, and by rules such as fixed ends, steady rise and symmetry that catch errors
 * between those values. Curves are read in two ways, by absolute time and as an ease over their
 * own key span, and the two treat a curve without keys differently. Paths are checked for meeting
 * their points and for covering equal lengths in equal fractions. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Json.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Ease.h"

using namespace Engine;

// The expected numbers follow from the usual closed forms. InOutQuad at 0.75 is 1 - 2 * 0.25 *
// 0.25 = 0.875. OutBounce at 0.5 lies on the second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 =
// 0.765625.
TEST(Ease, KnownValues) {
    struct Row {
        Ease ease;
        float t;
        float expected;
    };
    // In and Out forms mirror each other, so some rows can be derived from others: InElastic at
    // 0.9 is 1 minus OutElastic at 0.1, or 1 - 1.25 = -0.25, and InBounce at 0.5 is 1 - 0.765625 =
    // 0.234375. Unset has a row of its own because it must act as linear rather than fail.
    const Row rows[] = {
        // clang-format off
        {Ease::Linear, 0.3f, 0.3f},       {Ease::Unset, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},  {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},  {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},  {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.1f, 1.25f},  {Ease::InElastic, 0.9f, -0.25f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        // clang-format on
    };
    for (const auto& r : rows)
        EXPECT_NEAR(EaseValue(r.ease, r.t), r.expected, 1e-5f) << EnumName(r.ease) << " at " << r.t;
}

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndClampsItsInput) {
    // Walks the enum itself instead of a table. The inputs -3 and 7 show that time is held to 0..1
    // before the formula runs; an unclamped InQuad would give 9 at -3.
    for (Ease e : EnumValues<Ease>()) {
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6f) << EnumName(e);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-6f) << EnumName(e);
        EXPECT_NEAR(EaseValue(e, -3), 0, 1e-6f) << EnumName(e);
        EXPECT_NEAR(EaseValue(e, 7), 1, 1e-6f) << EnumName(e);
    }
}

TEST(Ease, PowerFamiliesRiseSteadilyAndInOutFormsAreSymmetric) {
    // Back and elastic eases are left out because they leave the range 0..1 by design.
    const Ease steady[] = {Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,     Ease::OutQuad,
                           Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic, Ease::InQuart,
                           Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,
                           Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,
                           Ease::InOutCirc, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce};
    for (Ease e : steady) {
        float prev = 0;
        for (int i = 1; i <= 100; ++i) {
            float v = EaseValue(e, i / 100.0f);
            EXPECT_LE(v, 1 + 1e-6f) << EnumName(e);
            EXPECT_GE(v, -1e-6f) << EnumName(e);
            // Bounces stay within 0..1 but fall back after each hit, so they are held to the range
            // checks above and excused from the rising check.
            if (e != Ease::InBounce && e != Ease::OutBounce && e != Ease::InOutBounce) {
                EXPECT_GE(v, prev - 1e-6f) << EnumName(e) << " at " << i;
            }
            prev = v;
        }
    }
    // Back and elastic can take part here: overshoot does not break point symmetry about (0.5,
    // 0.5). For InOutQuad, t = 0.2 gives 0.08 and t = 0.8 gives 0.92, which add up to 1.
    const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,   Ease::InOutQuint,
                          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,  Ease::InOutElastic, Ease::InOutBounce};
    for (Ease e : inOut)
        for (float t : {0.1f, 0.2f, 0.35f, 0.45f})
            EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1, 1e-4f) << EnumName(e) << " at " << t;
}

TEST(Ease, BackAndElasticOvershoot) {
    // Finds the extremes by sampling at steps of 0.001. Since lo starts at 0 and hi at 1, an ease
    // that never overshoots reports exactly {0, 1}, and the bounds below then fail.
    auto range = [](Ease e) {
        float lo = 0, hi = 1;
        for (int i = 0; i <= 1000; ++i) {
            float v = EaseValue(e, i / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    // The usual back constant overshoots by about a tenth, so 0.09 leaves a little room for the
    // sampling. The first elastic swing goes further, to roughly 0.37 past the end.
    EXPECT_LT(range(Ease::InBack).first, -0.09f);
    EXPECT_GT(range(Ease::OutBack).second, 1.09f);
    EXPECT_GT(range(Ease::OutElastic).second, 1.3f);
    EXPECT_LT(range(Ease::InElastic).first, -0.3f);
}

TEST(Ease, NamesReadFromData) {
    EXPECT_EQ(EnumParse<Ease>("InOutQuad"), Ease::InOutQuad);
    EXPECT_EQ(EnumParse<Ease>("OutBack"), Ease::OutBack);
    EXPECT_EQ(EnumName(Ease::InQuart), "InQuart");
    // Names in data must match in case; an unknown name gives an empty optional, not a default
    // ease.
    EXPECT_FALSE(EnumParse<Ease>("inoutquad").has_value());
}

TEST(AnimationCurve, EvaluatesBetweenAndOutsideItsKeys) {
    AnimationCurve flat = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // With flat tangents the segment is 3t^2 - 2t^3. At 0.25 that is 0.1875 - 0.03125 = 0.15625,
    // well below the 0.25 of a straight line.
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);  // smooth step with flat tangents
    // Outside its keys the curve holds the nearest end value; it neither extrapolates nor wraps
    // round.
    EXPECT_FLOAT_EQ(flat.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(flat.Evaluate(2), 1);

    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    // The tangents must be slopes in value per unit of time, here 4 / 2 = 2. Slopes taken per
    // segment would bend the line between the keys.
    for (float t : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5f);

    // A rise and fall, as a punch curve is drawn.
    AnimationCurve bump({Keyframe(0, 0), Keyframe(0.5f, 1), Keyframe(1, 0)});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1);
    // Halfway between two keys with equal tangents the cubic passes through the mean of their
    // values, (0 + 1) / 2 = 0.5, on the way up and again on the way down.
    EXPECT_NEAR(bump.Evaluate(0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR(bump.Evaluate(0.75f), 0.5f, 1e-6f);

    // An infinite tangent turns the segment into a step: the left key's value holds right up to
    // the next key's time, and the jump happens at that time, not after it. Fed into the cubic
    // formula, the infinity would spoil the result.
    AnimationCurve stepped({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 3, INFINITY, 0)});
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(stepped.Evaluate(1), 3);

    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
}

TEST(AnimationCurve, AsAnEaseItSpansItsKeysAndReadsFromJson) {
    // Both facing tangents are 2 and the values rise by 4 over 2 seconds, so the segment is a
    // straight line and each expected value can be read off as twice the time.
    auto curve = FromJsonText<AnimationCurve>(
        R"({"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":2},{"time":2,"value":4,"inTangent":2,"outTangent":0}]})");
    ASSERT_EQ(curve.keys.size(), 2u);
    // EvaluateAsEase maps 0..1 onto the first to last key time: 0.5 becomes time 1 and gives 2.
    // The result is not normalized, so an ease of 1 ends on the last key's value, 4.
    EXPECT_NEAR(curve.EvaluateAsEase(0.5f), 2, 1e-5f);  // half of the keys' time span
    EXPECT_NEAR(curve.EvaluateAsEase(1), 4, 1e-5f);
    // A curve without keys acts as the linear ease here, whereas Evaluate returns 0 for it.
    // Returning 0 would keep a tween at its start value.
    EXPECT_FLOAT_EQ(AnimationCurve().EvaluateAsEase(0.3f), 0.3f);
    EXPECT_EQ(FromJsonText<AnimationCurve>(ToJsonText(curve)), curve);
}

TEST(CatmullRomPath, PassesThroughEveryPointAtConstantSpeed) {
    CatmullRomPath path({{0, 0}, {10, 20}, {40, 20}, {50, 0}}, 10);
    // Fractions beyond 0..1 are held to the ends, so -1 and 3 give the first and last points.
    EXPECT_EQ(path.PointAt(0), Vector3(0, 0));
    EXPECT_EQ(path.PointAt(1), Vector3(50, 0));
    EXPECT_EQ(path.PointAt(-1), Vector3(0, 0));
    EXPECT_EQ(path.PointAt(3), Vector3(50, 0));
    for (std::size_t i = 0; i < path.Points().size(); ++i) {
        // FractionAtPoint is the inverse of PointAt for the given points: feeding its result back
        // must land on the point itself.
        Vector3 at = path.PointAt(path.FractionAtPoint(i));
        EXPECT_LT(Vector3::Distance(at, path.Points()[i]), 1e-3f) << "point " << i;
    }
    // Equal fractions cover equal lengths, whatever the spacing of the points.
    float first = Vector3::Distance(path.PointAt(0), path.PointAt(0.05f));
    for (int k = 1; k < 20; ++k) {
        float d = Vector3::Distance(path.PointAt(k * 0.05f), path.PointAt((k + 1) * 0.05f));
        // Distances are measured straight across while the path bends, so steps over a curved
        // stretch come out slightly short. The 5% margin allows for that.
        EXPECT_NEAR(d, first, first * 0.05f) << "step " << k;
    }
    // A chord is never longer than its arc, so the path must be at least about as long as the
    // twenty chords together.
    EXPECT_GT(path.Length(), 20 * first * 0.95f);

    // Points on a line, unevenly spaced: the walk stays on the line and moves at one speed.
    CatmullRomPath line({{0, 0}, {10, 0}, {20, 0}, {40, 0}});
    // Progress goes by length, not by point index: the fractions give x = 10, 20 and 30. Sharing
    // the time equally among the three segments would put 0.75 only a quarter of the way from 20
    // to 40, short of 30.
    for (float f : {0.25f, 0.5f, 0.75f}) {
        Vector3 p = line.PointAt(f);
        EXPECT_NEAR(p.y, 0, 1e-5f);
        EXPECT_NEAR(p.x, 40 * f, 0.5f);
    }
}
