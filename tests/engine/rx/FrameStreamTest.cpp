#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/EngineProbes.h"

using namespace Engine;

namespace {

using EngineProbes::OnFirstUpdate;
using EngineProbes::Owner;

struct FrameStreamTest : ::testing::Test {
    // A quarter second is exact in binary, so sums of frame times are too.
    TestWorld world{FixedFrame{0.25f}};
};

TEST_F(FrameStreamTest, EveryUpdateSendsTheScaledFrameTimeOncePerFrame) {
    std::vector<float> got;
    Rx::EveryUpdate().Subscribe([&](float dt) { got.push_back(dt); });
    world.Step();
    Time::timeScale = 0.5f;
    world.Step();
    Time::timeScale = 0;
    world.Step();
    EXPECT_EQ(got, (std::vector<float>{0.25f, 0.125f, 0.0f}));
}

TEST_F(FrameStreamTest, ASubscriptionMadeWhileTheFrameStreamDeliversTicksFromTheNextFrame) {
    std::vector<std::string> log;
    bool chained = false;
    Rx::EveryUpdate().First().Subscribe([&](float) {
        log.push_back("cook done @" + std::to_string(Time::frameCount));
        chained = true;
        Rx::EveryUpdate().Subscribe([&](float) { log.push_back("burn tick @" + std::to_string(Time::frameCount)); });
    });
    world.Steps(2);
    EXPECT_TRUE(chained);
    EXPECT_EQ(log, (std::vector<std::string>{"cook done @1", "burn tick @2"}));
}

TEST_F(FrameStreamTest, AThrowingPerFrameSubscriberIsLoggedAndTheOthersStillTick) {
    int ticks = 0;
    Rx::EveryUpdate().Subscribe([](float) { throw std::runtime_error("broken handler"); });
    Rx::EveryUpdate().Subscribe([&](float) { ++ticks; });
    world.Steps(3);
    EXPECT_EQ(ticks, 3);
    world.ExpectLogged(LogLevel::Exception, "broken handler");
}

struct TimerCase {
    const char* name;
    float due;
    bool periodic;
    bool unscaled;
    float timeScale;
    int frames;
    std::vector<int> expectedFrames;  // frames in which a value arrived
    bool expectDone;
};

class RxTimerTable : public ::testing::TestWithParam<TimerCase> {};

TEST_P(RxTimerTable, FiresOnTheExpectedFrames) {
    const auto& c = GetParam();
    TestWorld world{FixedFrame{0.25f}};
    Time::timeScale = c.timeScale;
    std::vector<int> frames;
    bool done = false;
    auto source = c.periodic ? Rx::Interval(c.due, c.unscaled) : Rx::Timer(c.due, c.unscaled);
    source.Subscribe([&](std::int64_t) { frames.push_back(Time::frameCount); }, [&] { done = true; });
    world.Steps(c.frames);
    EXPECT_EQ(frames, c.expectedFrames) << c.name;
    EXPECT_EQ(done, c.expectDone) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rx, RxTimerTable,
    ::testing::Values(TimerCase{"one second", 1.0f, false, false, 1, 8, {4}, true},
                      TimerCase{"zero fires on the next frame", 0.0f, false, false, 1, 3, {1}, true},
                      TimerCase{"a frozen time scale holds it", 0.5f, false, false, 0, 10, {}, false},
                      TimerCase{"unscaled ignores the time scale", 0.5f, false, true, 0, 3, {2}, true},
                      TimerCase{"interval", 0.5f, true, false, 1, 6, {2, 4, 6}, false},
                      TimerCase{
                          "interval shorter than a frame catches up", 0.125f, true, false, 1, 2, {1, 1, 2, 2}, false}),
    [](const ::testing::TestParamInfo<TimerCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(FrameStreamTest, ATimerSubscribedDuringAFrameCountsFromTheNextOne) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    int firedAt = -1;
    auto* s = owner->gameObject().AddComponent<OnFirstUpdate>();
    s->action = [&] { Rx::Timer(0.5f).Subscribe([&](std::int64_t) { firedAt = Time::frameCount; }); };
    world.Steps(4);
    EXPECT_EQ(firedAt, 3);  // started in frame 1's update: frames 2 and 3 make the half second
}

TEST_F(FrameStreamTest, AddToEndsTheSubscriptionTheMomentTheOwnerIsDestroyed) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    Subject<int> s;
    int seen = 0;
    s.Subscribe([&](int) { ++seen; }).AddTo(owner);
    Rx::EveryUpdate().Subscribe([&](float) { ++seen; }).AddTo(owner);
    s.OnNext(1);
    Destroy(&owner->gameObject());
    s.OnNext(2);  // same frame: the object is still readable, the subscription is already gone
    world.Step();
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(s.HasObservers());
}

TEST_F(FrameStreamTest, AddToADestroyedOwnerDisposesAtOnce) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    Destroy(owner);
    Subject<int> s;
    auto d = s.Subscribe([](int) {}).AddTo(owner);
    EXPECT_TRUE(d.IsDisposed());
    EXPECT_FALSE(s.HasObservers());
}

TEST_F(FrameStreamTest, DisposingEarlyReleasesTheOwnersHook) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
    Subject<int> s;
    int seen = 0;
    auto d = s.Subscribe([&](int) { ++seen; }).AddTo(owner);
    d.Dispose();
    s.OnNext(1);
    Destroy(owner);  // the released hook must not run anything
    world.Step();
    EXPECT_EQ(seen, 0);
}

}  // namespace
