/*
 * Pins down the random generator: exact draws for known seeds, the ends of integer and float
 * ranges, and replay from a saved state. The static Random functions share one state, so each test
 * seeds or sets it before relying on a draw, and the order of calls decides the results. Separate
 * Generator objects are compared with that shared state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

// The draws of a seed are fixed for good: saved replays and tests depend on them.
TEST(Random, SeedsGiveFixedDraws) {
    struct Case {
        int seed;
        std::uint32_t first[4];
    };
    const Case cases[] = {
        {0, {1900725526u, 1900725046u, 559298752u, 107093222u}},
        {1, {3690984874u, 2346916618u, 2899782266u, 2285563962u}},
        {42, {4076870683u, 2922739962u, 1700172395u, 2620808347u}},
        {-1, {110471304u, 1451848272u, 305508131u, 3111582328u}},
        {123456789, {2365297906u, 2858699345u, 3940856323u, 829372343u}},
    };
    TestWorld world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        Random::InitState(c.seed);
        // A separate generator with the same seed must give the same words as the shared one, step
        // by step.
        Random::Generator own(c.seed);
        for (std::uint32_t expected : c.first) {
            EXPECT_EQ(Random::NextUInt(), expected);
            EXPECT_EQ(own.NextUInt(), expected);
        }
    }
    Random::InitState(42);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(Random::Range(3, 7));
    // The first four results match 3 plus the seed 42 words above modulo 4: remainders 3, 2, 3, 3
    // give 6, 5, 6, 6.
    EXPECT_EQ(draws, (std::vector<int>{6, 5, 6, 6, 5, 3, 6, 3}));
}

TEST(Random, IntRangeExcludesItsUpperEnd) {
    TestWorld world;
    Random::InitState(7);
    struct Case {
        int min, max;
        std::set<int> all;  // every value that may come out (and does, in 2000 draws)
    };
    const Case cases[] = {
        {3, 7, {3, 4, 5, 6}}, {0, 1, {0}}, {5, 5, {5}},  // equal ends give the lower one
        {7, 3, {4, 5, 6, 7}},  // reversed: the first argument is still included, the second not
        {-2, 1, {-2, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::set<int> seen;
        // Comparing whole sets checks two things at once: nothing outside the range came out, and
        // no allowed value was missed.
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(seen, c.all);
    }
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, which a signed int cannot hold.
        int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothEnds) {
    TestWorld world;
    Random::InitState(3);
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 4.0f);
    }
    EXPECT_EQ(Random::Range(1.25f, 1.25f), 1.25f);

    // The state whose next draw has all 23 value bits set gives exactly 1, so exactly the upper end.
    const Random::State top{0, 0, 0, 0x7FFFF0u};
    Random::SetState(top);
    EXPECT_EQ(Random::value(), 1.0f);
    // The draw above moved the state on, so it has to be set again to repeat the same top draw.
    Random::SetState(top);
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 5.0f);
    Random::SetState(Random::State{0, 0, 0, 0});
    EXPECT_EQ(Random::value(), 0.0f);
    Random::SetState(Random::State{0, 0, 0, 0});
    EXPECT_EQ(Random::Range(2.0f, 5.0f), 2.0f);
}

TEST(Random, StateAndNewGeneratorsReplay) {
    TestWorld world;
    Random::InitState(99);
    // Saved before NewGenerator is called, so that restoring it repeats both the new generator and
    // the shared draw after it. The second half must make its calls in the same order.
    auto saved = Random::state();
    auto gen = Random::NewGenerator();
    std::vector<int> a;
    for (int i = 0; i < 5; ++i) a.push_back(gen.Range(0, 1000));
    float next = Random::value();

    Random::SetState(saved);
    auto again = Random::NewGenerator();
    std::vector<int> b;
    for (int i = 0; i < 5; ++i) b.push_back(again.Range(0, 1000));
    EXPECT_EQ(a, b);
    EXPECT_EQ(Random::value(), next);
}

TEST(Random, ResetSeedsTheDefault) {
    // Moves the shared state away from the default seed first; otherwise the comparison could hold
    // even if the reset did nothing.
    Random::InitState(12345);
    Random::NextUInt();
    ResetAllStatics();
    Random::Generator fresh(Random::kDefaultSeed);
    EXPECT_EQ(Random::NextUInt(), fresh.NextUInt());
}
