/*
 * Checks the 64-bit ids that Id64Generator hands out by taking them apart with shifts and masks
 * written here, apart from the generator. The fixture holds the engine clock still, so the time
 * part of an id is a known number that changes when a test advances the clock or the generator has
 * to wait for a new millisecond. On that base the tests follow the sequence within a millisecond,
 * its overflow, a clock that runs backwards, and threads sharing one generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/testing/TestWorld.h"
#include "foundation/utility/Id64Generator.h"

using VeloraModule::Snowflake::Id64Generator;
using VeloraModule::Snowflake::InvalidOperationException;
using VeloraModule::Snowflake::NotSupportedException;

namespace {

// An id holds the sequence in bits 0 to 11, the worker in bits 12 to 16, the datacenter in bits 17
// to 21 and the milliseconds since the epoch from bit 22 up. A change to the generator's layout
// must be matched in these four helpers.
std::int64_t Sequence(std::int64_t id) { return id & 0xFFF; }
std::int64_t Worker(std::int64_t id) { return (id >> 12) & 0x1F; }
std::int64_t Datacenter(std::int64_t id) { return (id >> 17) & 0x1F; }
std::int64_t Millis(std::int64_t id) { return (id >> 22) + Id64Generator::EpochMilliseconds; }

// The test world's clock is held at 2026-03-02 10:00:00 UTC and only moves when a frame runs.
struct Id64GeneratorTest : ::testing::Test {
    Engine::TestWorld world;
    static constexpr std::int64_t kStartMillis = 1772445600000;
};

struct LayoutCase {
    int generatorId;
    std::int64_t worker;
    std::int64_t datacenter;
};

TEST_F(Id64GeneratorTest, GeneratorIdSplitsIntoWorkerAndDatacenter) {
    // 33 is 1 * 32 + 1, so the low five bits give worker 1 and the next five give datacenter 1;
    // 1023 sets all ten bits and gives 31 and 31.
    for (auto c : {LayoutCase{0, 0, 0}, LayoutCase{1, 1, 0}, LayoutCase{33, 1, 1}, LayoutCase{1023, 31, 31}}) {
        Id64Generator gen(c.generatorId, 0);
        EXPECT_EQ(gen.WorkerId(), c.worker) << c.generatorId;
        EXPECT_EQ(gen.DatacenterId(), c.datacenter) << c.generatorId;
        std::int64_t id = gen.GenerateId();
        EXPECT_EQ(Worker(id), c.worker) << c.generatorId;
        EXPECT_EQ(Datacenter(id), c.datacenter) << c.generatorId;
        EXPECT_EQ(Sequence(id), 0) << c.generatorId;
        EXPECT_EQ(Millis(id), kStartMillis) << c.generatorId;
    }
}

TEST_F(Id64GeneratorTest, TheFirstIdOfGeneratorOneAtAFixedClock) {
    Id64Generator gen(1, 0);
    // Millis adds the generator's own epoch back, so a changed epoch would go unnoticed there.
    // This literal catches it, together with any shift of the fields.
    EXPECT_EQ(gen.GenerateId(), 1765126237732212736LL);
}

TEST_F(Id64GeneratorTest, TheConstructorSequenceNeverShowsInAnId) {
    Id64Generator gen(1, 77);
    EXPECT_EQ(Sequence(gen.GenerateId()), 0);
}

struct BadIds {
    // With threeArgs false, a is the generator id; with it true, a is the worker and b the
    // datacenter.
    int a, b, c;
    bool threeArgs;
    const char* message;
};

TEST_F(Id64GeneratorTest, OutOfRangeIdsAreRefusedWithTheirMessages) {
    const BadIds cases[] = {
        {1024, 0, 0, false, "Generator Id can't be greater than 1023 or less than 0"},
        {-1, 0, 0, false, "Generator Id can't be greater than 1023 or less than 0"},
        {32, 40, 0, true, "Worker Id can't be greater than 31 or less than 0"},  // the worker is tested first
        {-1, 0, 0, true, "Worker Id can't be greater than 31 or less than 0"},
        {5, 40, 0, true, "Datacenter Id can't be greater than 31 or less than 0"},
        {5, -1, 0, true, "Datacenter Id can't be greater than 31 or less than 0"},
    };
    for (const auto& c : cases) {
        try {
            if (c.threeArgs) Id64Generator(c.a, c.b, c.c);
            else Id64Generator(c.a, c.b);
            ADD_FAILURE() << "no error for " << c.a << "," << c.b;
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(Id64GeneratorTest, IdsWithinOneMillisecondCountUpTheSequence) {
    Id64Generator gen(1, 0);
    std::int64_t a = gen.GenerateId();
    std::int64_t b = gen.GenerateId();
    EXPECT_EQ(Sequence(a), 0);
    EXPECT_EQ(Sequence(b), 1);
    EXPECT_GT(b, a);
    EXPECT_EQ(Millis(a), Millis(b));
    Engine::Clock::AdvanceTicks(Engine::TicksPerMillisecond);
    std::int64_t c = gen.GenerateId();
    EXPECT_EQ(Sequence(c), 0);
    EXPECT_EQ(Millis(c), kStartMillis + 1);
}

TEST_F(Id64GeneratorTest, The4097thIdOfAMillisecondWaitsForTheNextOne) {
    Id64Generator gen(1, 0);
    std::int64_t last = 0;
    for (int i = 0; i < 4096; ++i) {
        std::int64_t id = gen.GenerateId();
        ASSERT_EQ(Sequence(id), i);
        ASSERT_GT(id, last);
        last = id;
    }
    EXPECT_EQ(gen.NextMillisecondWait(), 0);
    // The held clock does not move by itself: the wait must still end, in the next millisecond.
    std::int64_t next = gen.GenerateId();
    EXPECT_EQ(gen.NextMillisecondWait(), 1);
    EXPECT_EQ(Sequence(next), 0);
    EXPECT_EQ(Millis(next), kStartMillis + 1);
    EXPECT_GT(next, last);
}

TEST_F(Id64GeneratorTest, AClockThatMovesBackIsRefusedUntilItCatchesUp) {
    Id64Generator gen(1, 0);
    std::int64_t first = gen.GenerateId();
    Engine::Clock::AdvanceTicks(-5 * Engine::TicksPerMillisecond);
    // Both tries must report the same 5 milliseconds: a refused call may not move the remembered
    // time back, or the second one would succeed and could repeat ids.
    for (int i = 0; i < 2; ++i) {
        try {
            gen.GenerateId();
            ADD_FAILURE() << "no error";
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Clock moved backwards. Refusing to generate id for 5 milliseconds");
        }
    }
    Engine::Clock::AdvanceTicks(5 * Engine::TicksPerMillisecond);
    std::int64_t again = gen.GenerateId();
    EXPECT_EQ(Sequence(again), 1);  // the refusals changed nothing
    EXPECT_GT(again, first);
}

TEST_F(Id64GeneratorTest, IdsAreUniqueAcrossThreads) {
    Id64Generator gen(1, 0);
    constexpr int kThreads = 4;
    constexpr int kEach = 10000;
    // The outer vector gets its full size first, so each thread writes to its own list and none is
    // moved while the threads run.
    std::vector<std::vector<std::int64_t>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&gen, &got, t] {
            got[t].reserve(kEach);
            for (int i = 0; i < kEach; ++i) got[t].push_back(gen.GenerateId());
        });
    for (auto& th : threads) th.join();
    std::set<std::int64_t> all;
    for (auto& list : got) {
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        all.insert(list.begin(), list.end());
    }
    // The sorted check lets equal neighbours pass, so the size of the set is what proves that no
    // id was given twice.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
    // 40000 ids on a held clock fill ten milliseconds: nine waits, whatever the interleaving.
    EXPECT_EQ(gen.NextMillisecondWait(), (kThreads * kEach - 1) / 4096);
}

TEST_F(Id64GeneratorTest, TheEnumeratorIsEndlessAndCannotBeReset) {
    Id64Generator gen(2, 0);
    auto e = gen.GetEnumerator();
    std::int64_t previous = 0;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(e.MoveNext());
        EXPECT_GT(e.Current(), previous);
        previous = e.Current();
    }
    EXPECT_THROW(e.Reset(), NotSupportedException);
}

}  // namespace
