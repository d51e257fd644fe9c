/*
 * Checks the countdown timer, the stopwatch beneath it and the publishing property, mostly by
 * comparing a complete log of what their streams send. A timer takes frame time from the world,
 * while the stopwatch cases push ticks by hand through a Subject. Each tick raises the elapsed
 * time, which then feeds the remaining time and the finish subscriptions in the order they were
 * made. Many cases therefore fix that order, along with what happens when a handler restarts,
 * lengthens or destroys the timer in the middle of a tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/rx/Subject.h"
#include "engine/testing/TestWorld.h"
#include "foundation/timer/SubjectProperty.h"
#include "foundation/timer/TimeWatch.h"
#include "foundation/timer/Timer.h"

using namespace Engine;
using VeloraModule::SubjectProperty;
using VeloraModule::TimeWatch;
using VeloraModule::Timer::Timer;

namespace {

using Log = std::vector<std::string>;

// Drives one timer by a small script, logging what its streams send, tagged with the frame number.
//   start X | stop | pause | resume | inc X | frames N | scale X
//   watch e (elapsed) | watch r (remaining) | watch f (a new finish subscription: f1, f2, ...) | probe
class TimerScript {
public:
    // These four streams are logged in every script. Elapsed, remaining and finish are left to the
    // script, because the order in which they are subscribed decides the order of the log. The
    // handlers capture this, so the object must stay where it was built.
    TimerScript() {
        timer.StartedAsObservable().Subscribe([this](Unit) { Add("started"); });
        timer.StoppedTimeAsObservable().Subscribe([this](float t) { Add(fmt::format("stopped={}", t)); });
        timer.PausedTimeSubject().Subscribe([this](float t) { Add(fmt::format("paused={}", t)); });
        timer.ResumedSubject().Subscribe([this](Unit) { Add("resumed"); });
    }

    // A line is an operation and at most one argument; later words are ignored. A missing or
    // malformed number makes stof or stoi throw, while an unknown operation or watch target
    // records a failure and the script goes on.
    void Run(TestWorld& world, const std::vector<std::string>& script) {
        for (const auto& line : script) {
            std::istringstream in(line);
            std::string op, arg;
            in >> op >> arg;
            if (op == "start") timer.Start(std::stof(arg));
            else if (op == "stop") timer.Stop();
            else if (op == "pause") timer.Pause();
            else if (op == "resume") timer.Resume();
            else if (op == "inc") timer.IncreaseTime(std::stof(arg));
            else if (op == "frames") world.Steps(std::stoi(arg));
            else if (op == "scale") Time::timeScale = std::stof(arg);
            else if (op == "probe")
                Add(fmt::format("playing={} elapsed={} remain={} finish={}", timer.IsPlaying() ? 1 : 0,
                                timer.GetElapsedTime(), timer.GetRemainTime(), timer.CurrentFinishTime()));
            else if (op == "watch" && arg == "e")
                timer.GetElapsedTimeAsObservable().Subscribe([this](float e) { Add(fmt::format("e={}", e)); });
            else if (op == "watch" && arg == "r")
                timer.RemainTimeAsObservable().Subscribe([this](float r) { Add(fmt::format("r={}", r)); });
            else if (op == "watch" && arg == "f") {
                // The name is captured by value, so each subscription keeps its own number: f1's
                // lines can be told from f2's even when both are live. The second handler logs
                // completion, which shows that a finish subscription ends after firing once.
                std::string name = "f" + std::to_string(++finishSubs_);
                timer.FinishedAsObservable().Subscribe([this, name](Unit) { Add(name); },
                                                       [this, name] { Add(name + " done"); });
            } else ADD_FAILURE() << "bad script line: " << line;
        }
    }

    Timer timer;
    Log log;

private:
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    void Add(const std::string& s) { log.push_back("@" + std::to_string(Time::frameCount) + " " + s); }
#pragma GCC diagnostic pop
    int finishSubs_ = 0;
};

// The name also becomes the test's name. The expected log must match completely, so a missing,
// extra or reordered event fails the case.
struct TimerCase {
    const char* name;
    std::vector<std::string> script;
    Log expected;
};

class TimerBehaviour : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerBehaviour, FollowsTheScript) {
    const auto& c = GetParam();
    TestWorld world{FixedFrame{0.25f}};  // exact in binary: the sums below are exact
    // Declared after the world, so the timer is destroyed first.
    TimerScript t;
    t.Run(world, c.script);
    EXPECT_EQ(t.log, c.expected);
}

// Frames are 0.25 s, so times convert to frame tags by multiplying by 4. For instance, "start 5"
// and 16 frames give 4 s elapsed; "inc 2" moves the finish to 7 s, which is frame 28. Paused
// frames count in the tag but not in the time: 4 run, 12 paused and 16 run finish a 5 s timer at
// frame 32. A finish subscription made late fires on the next tick if the time is already past the
// finish: at 1.5 s elapsed with the finish moved to 1.25 s, f2 fires at frame 7.
INSTANTIATE_TEST_SUITE_P(
    Timer, TimerBehaviour,
    ::testing::Values(
        TimerCase{
            "start at 0 finishes inside Start before the started value",
            {"watch e", "watch r", "watch f", "start 0", "probe"},
            {"@0 e=0", "@0 r=0", "@0 f1", "@0 f1 done", "@0 started", "@0 playing=0 elapsed=0 remain=0 finish=0"}},
        TimerCase{"start below 0: remaining sends 0 every frame and GetRemainTime goes negative",
                  {"watch f", "watch r", "start -1", "frames 1", "probe"},
                  {"@0 f1", "@0 f1 done", "@0 r=0", "@0 started", "@1 r=0",
                   "@1 playing=0 elapsed=0.25 remain=-1.25 finish=-1"}},
        TimerCase{"streams for elapsed 0 come in subscription order",
                  {"watch r", "watch e", "start 1", "frames 1"},
                  {"@0 r=1", "@0 e=0", "@0 started", "@1 r=0.75", "@1 e=0.25"}},
        TimerCase{"paused frames do not count",
                  {"watch f", "start 5", "frames 4", "pause", "frames 12", "resume", "frames 15", "probe", "frames 1",
                   "probe"},
                  {"@0 started", "@4 paused=1", "@16 resumed", "@31 playing=1 elapsed=4.75 remain=0.25 finish=5",
                   "@32 f1", "@32 f1 done", "@32 playing=0 elapsed=5 remain=0 finish=5"}},
        TimerCase{"IncreaseTime with 1 s left moves the finish 2 s later",
                  {"watch f", "start 5", "frames 16", "inc 2", "probe", "frames 11", "probe", "frames 1"},
                  {"@0 started", "@16 playing=1 elapsed=4 remain=3 finish=7",
                   "@27 playing=1 elapsed=6.75 remain=0.25 finish=7", "@28 f1", "@28 f1 done"}},
        TimerCase{"after the finish: no second finish on that subscription; a new one fires next frame",
                  {"watch f", "start 1", "frames 6", "inc 0.25", "watch f", "frames 1", "inc 10", "watch f", "frames 1",
                   "probe"},
                  {"@0 started", "@4 f1", "@4 f1 done", "@7 f2", "@7 f2 done",
                   "@8 playing=1 elapsed=2 remain=9.25 finish=11.25"}},
        TimerCase{"the finish keeps the stopwatch counting and remaining sends 0",
                  {"start 0.5", "watch r", "frames 3", "probe"},
                  {"@0 started", "@1 r=0.25", "@2 r=0", "@3 r=0", "@3 playing=0 elapsed=0.75 remain=-0.25 finish=0.5"}},
        TimerCase{"stop at 2.5 sends 2.5 and keeps it; no finish follows",
                  {"watch f", "start 5", "frames 10", "stop", "probe", "frames 20", "probe"},
                  {"@0 started", "@10 stopped=2.5", "@10 playing=0 elapsed=2.5 remain=2.5 finish=5",
                   "@30 playing=0 elapsed=2.5 remain=2.5 finish=5"}},
        TimerCase{"resume of a stopped timer reports playing but adds no time",
                  {"start 5", "frames 4", "stop", "resume", "probe", "frames 8", "probe"},
                  {"@0 started", "@4 stopped=1", "@4 resumed", "@4 playing=1 elapsed=1 remain=4 finish=5",
                   "@12 playing=1 elapsed=1 remain=4 finish=5"}},
        TimerCase{"pause and resume of a never-started timer publish and add nothing",
                  {"pause", "resume", "frames 4", "probe"},
                  {"@0 paused=0", "@0 resumed", "@4 playing=0 elapsed=0 remain=0 finish=0"}},
        TimerCase{"a time scale of 0 adds nothing",
                  {"watch f", "start 1", "scale 0", "frames 40", "probe", "scale 1", "frames 4"},
                  {"@0 started", "@40 playing=1 elapsed=0 remain=1 finish=1", "@44 f1", "@44 f1 done"}},
        TimerCase{"restarting a paused watch ends the old run; only the new run feeds the time",
                  {"watch e", "start 5", "frames 2", "pause", "start 3", "frames 1", "resume", "frames 1"},
                  {"@0 e=0", "@0 started", "@1 e=0.25", "@2 e=0.5", "@2 paused=0.5", "@2 e=0", "@2 started",
                   "@3 e=0.25", "@3 resumed", "@4 e=0.5"}},
        TimerCase{"a finish subscription that has not fired fires on a later run",
                  {"watch f", "start 5", "frames 2", "stop", "start 1", "frames 4"},
                  {"@0 started", "@2 stopped=0.5", "@2 started", "@6 f1", "@6 f1 done"}}),
    [](const ::testing::TestParamInfo<TimerCase>& i) {
        // Test names may hold only letters, digits and underscores. Case names must stay distinct
        // after the replacement, so two that differ only in punctuation would clash.
        std::string n = i.param.name;
        // The cast below matters because isalnum is undefined for a negative char.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Timer, AFinishHandlerThatStartsTheNextTimerSeesItTickFromTheNextFrame) {
    TestWorld world{FixedFrame{0.25f}};
    Timer cook, burn;
    Log log;
    cook.FinishedAsObservable().Subscribe([&](Unit) {
        log.push_back("cooked @" + std::to_string(Time::frameCount));
        // A finished timer would go on counting, so it is stopped by hand.
        cook.Stop();
        burn.Start(0.5f);
    });
    burn.RemainTimeAsObservable().Subscribe(
        [&](float r) { log.push_back(fmt::format("burn {} @{}", r, Time::frameCount)); });
    cook.Start(0.5f);
    world.Steps(4);
    // Cook reaches 0.5 s in frame 2. Burn sends its full 0.5 at once from inside that tick but
    // takes no time from it; its first 0.25 comes off in frame 3.
    EXPECT_EQ(log, (Log{"cooked @2", "burn 0.5 @2", "burn 0.25 @3", "burn 0 @4"}));
}

// Each finish subscriber checks the finish at its own turn in the tick: one made before a remaining-time
// handler that lengthens the timer at the finish still hears it; one made after waits for the new finish.
TEST(Timer, EachFinishSubscriberChecksTheFinishTimeAtItsOwnTurnInTheTick) {
    TestWorld world{FixedFrame{0.25f}};
    Timer timer;
    Log log;
    auto at = [&](const char* what) { log.push_back(fmt::format("{} @{}", what, Time::frameCount)); };
    timer.FinishedAsObservable().Subscribe([&](Unit) { at("early"); });
    timer.RemainTimeAsObservable().Subscribe([&](float r) {
        // In frame 2 r is 0 and the finish is still 0.5, so the timer is lengthened to 0.75. In
        // frame 3 the finish is past 0.5 and the handler returns; without that second test it
        // would lengthen the timer at each finish and the late subscriber would never fire.
        if (r > 0 || timer.CurrentFinishTime() > 0.5f) return;
        at("lengthened");
        timer.IncreaseTime(0.25f);
    });
    timer.FinishedAsObservable().Subscribe([&](Unit) { at("late"); });
    timer.Start(0.5f);
    world.Steps(4);
    EXPECT_EQ(log, (Log{"early @2", "lengthened @2", "late @3"}));
}

TEST(Timer, AThrowingSubscriberIsLoggedAndTheTimerKeepsCounting) {
    TestWorld world{FixedFrame{0.25f}};
    Timer timer;
    timer.RemainTimeAsObservable().Subscribe([](float r) {
        // From 1.5 s the remaining time is 1.25, 1, then 0.75, so the first throw comes in frame
        // 3.
        if (r < 1) throw std::runtime_error("clock label gone");
    });
    bool finished = false;
    // Subscribed after the throwing handler, so it hears the finish only if the exception does not
    // cut the tick short.
    timer.FinishedAsObservable().Subscribe([&](Unit) { finished = true; });
    timer.Start(1.5f);
    world.Steps(6);
    EXPECT_TRUE(finished);
    EXPECT_EQ(timer.GetElapsedTime(), 1.5f);
    world.ExpectLogged(LogLevel::Exception, "clock label gone");
}

// The stopwatch is its own entry in the frame stream and is reused from run to run: a restart or a
// destruction from inside its own tick must leave exactly one live entry, or none, behind.
TEST(Timer, ARestartOrADestructionFromInsideItsOwnTickLeavesTheFramesConsistent) {
    TestWorld world{FixedFrame{0.25f}};
    Log log;
    Timer restarted;
    int runs = 0;
    // Does nothing itself, but its subscription completes at the first finish, in the same tick in
    // which the next handler restarts the timer.
    restarted.FinishedAsObservable().Subscribe([&](Unit) {});
    restarted.RemainTimeAsObservable().Subscribe([&](float r) {
        log.push_back(fmt::format("a {} @{}", r, Time::frameCount));
        // Restarts at the first two zeros, in frames 2 and 4. Start publishes the new 0.5 at once,
        // so it is logged nested, right after the 0 that caused it.
        if (r == 0 && ++runs < 3) restarted.Start(0.5f);
    });
    auto doomed = std::make_unique<Timer>();
    doomed->RemainTimeAsObservable().Subscribe([&](float r) {
        log.push_back(fmt::format("b {} @{}", r, Time::frameCount));
        // The timer is destroyed while it is still delivering this value. The reset comes last, so
        // nothing after it touches the timer.
        if (r == 0) doomed.reset();
    });
    // Runs behind the other two, to show that the rest of the tick still arrives after a restart
    // or a destruction ahead of it.
    Timer after;
    after.RemainTimeAsObservable().Subscribe(
        [&](float r) { log.push_back(fmt::format("c {} @{}", r, Time::frameCount)); });
    // The order of these starts is the order of ticking: a, b, c. Only a's restart moves it behind
    // c.
    restarted.Start(0.5f);
    doomed->Start(0.25f);
    after.Start(1);
    // Each start has published its full time; those lines are dropped so that the log holds the
    // frames alone.
    log.clear();
    world.Steps(5);
    EXPECT_EQ(doomed, nullptr);
    // A restart inside its own tick subscribes anew: it ticks from the next frame, after the others.
    EXPECT_EQ(log, (Log{"a 0.25 @1", "b 0 @1", "c 0.75 @1",  //
                        "a 0 @2", "a 0.5 @2", "c 0.5 @2",    //
                        "c 0.25 @3", "a 0.25 @3",            //
                        "c 0 @4", "a 0 @4", "a 0.5 @4",      //
                        "c 0 @5", "a 0.25 @5"}));
}

TEST(Timer, ARunningTimerHoldsOnePerFrameSubscriptionAndAStoppedOneNone) {
    TestWorld world;
    // A private stream, so the observer count shows the watch's subscription and nothing else.
    Subject<float> frames;
    int before = static_cast<int>(frames.ObserverCount());
    TimeWatch watch(frames.AsObservable());
    watch.Start();
    EXPECT_EQ(frames.ObserverCount(), before + 1u);
    watch.Start();  // a restart replaces the run
    EXPECT_EQ(frames.ObserverCount(), before + 1u);
    watch.Pause();
    // A paused watch stays subscribed and ignores the ticks; only stopping gives the subscription
    // up.
    EXPECT_EQ(frames.ObserverCount(), before + 1u);
    watch.Stop();
    EXPECT_EQ(frames.ObserverCount(), 0u);
}

TEST(TimeWatch, SumsItsTickStreamWhileRunning) {
    Subject<float> ticks;
    TimeWatch watch(ticks.AsObservable());
    std::vector<float> published;
    watch.TimeAsObservable().Subscribe([&](float t) { published.push_back(t); });
    ticks.OnNext(9);  // not started: nothing
    watch.Start();
    ticks.OnNext(1);
    watch.Pause();
    ticks.OnNext(5);
    watch.Resume();
    ticks.OnNext(2);
    watch.Stop();
    ticks.OnNext(4);
    // Start publishes 0, then 1 and 1 + 2 = 3 follow. The 9, 5 and 4 fall before the start, in the
    // pause and after the stop. Resume and stop publish no time of their own, and the last sum can
    // still be read.
    EXPECT_EQ(published, (std::vector<float>{0, 1, 3}));
    EXPECT_EQ(watch.Time(), 3);
    EXPECT_FALSE(watch.IsPlaying());
}

TEST(TimeWatch, RestartingAPausedWatchEndsTheOldRun) {
    Subject<float> ticks;
    TimeWatch watch(ticks.AsObservable());
    std::vector<float> published;
    watch.TimeAsObservable().Subscribe([&](float t) { published.push_back(t); });
    watch.Start();
    ticks.OnNext(2);
    watch.Pause();
    // Starting again also lifts the pause, so the next tick counts without a resume.
    watch.Start();
    ticks.OnNext(1);
    EXPECT_EQ(published, (std::vector<float>{0, 2, 0, 1}));
    // A second observer here would mean the old run was still subscribed and could add later ticks
    // twice.
    EXPECT_EQ(ticks.ObserverCount(), 1u);
    EXPECT_TRUE(watch.IsPlaying());
}

// Before the mark a gated subscriber of the watch's time is not called at all; from the mark on it hears
// each tick, a mark moved by an earlier subscriber of the tick counts at once, and no mark gates nobody.
TEST(TimeWatch, AGatedSubscriberIsCalledOnlyOnceTheTimeReachesTheMark) {
    // SubscribeGated takes an observer object, so the handler is written as a class that records
    // what reaches it.
    struct Probe final : IObserver<float> {
        void OnNext(const float& t) override { heard.push_back(t); }
        void OnError(std::exception_ptr) override {}
        void OnCompleted() override {}
        std::vector<float> heard;
    };
    Subject<float> ticks;
    TimeWatch watch(ticks.AsObservable());
    float mark = 2;
    // The watch is given the address, not the number, so a later change to mark takes effect
    // without another call. The variable must outlive its use as the gate.
    watch.GateAt(&mark);
    // Subscribed before the probe, so that moving the mark at 3 already counts when the probe's
    // turn comes in that tick.
    watch.TimeAsObservable().Subscribe([&](float t) {
        if (t == 3) mark = 10;
    });
    auto probe = std::make_shared<Probe>();
    watch.TimeAsObservable().SubscribeGated(probe);
    watch.Start();
    for (int i = 0; i < 4; ++i) ticks.OnNext(1);
    // The times are 0, 1, 2, 3 and 4. The first two are below the mark of 2, and 2 itself passes,
    // as reaching the mark is enough. At 3 the mark has just become 10, which holds back 3 and 4.
    EXPECT_EQ(probe->heard, (std::vector<float>{2}));
    watch.GateAt(nullptr);
    ticks.OnNext(1);
    EXPECT_EQ(probe->heard, (std::vector<float>{2, 5}));
}

TEST(TimeWatch, ADestroyedWatchNoLongerTicks) {
    Subject<float> ticks;
    auto watch = std::make_unique<TimeWatch>(ticks.AsObservable());
    watch->Start();
    watch.reset();
    // Destroying the watch must take its subscription with it, or the tick below would call into a
    // watch that no longer exists.
    EXPECT_FALSE(ticks.HasObservers());
    ticks.OnNext(1);
}

TEST(SubjectProperty, EverySetPublishesAndNothingIsReplayed) {
    SubjectProperty<int> p;
    EXPECT_FALSE(p.HasValue());
    EXPECT_EQ(p.Value(), 0);
    // Set before anyone subscribes, so this 5 must not turn up in the list later.
    p.Value(5);
    std::vector<int> got;
    p.Subscribe([&](int v) { got.push_back(v); });
    EXPECT_TRUE(got.empty());
    // The same value as the stored one is still published, and OnNext acts as a set does, which
    // gives two entries.
    p.Value(5);
    p.OnNext(5);
    EXPECT_EQ(got, (std::vector<int>{5, 5}));
    EXPECT_TRUE(p.HasValue());
}

TEST(SubjectProperty, ASetFromInsideAHandlerIsDeliveredNestedAndTheStoreKeepsTheLast) {
    SubjectProperty<int> count;
    Log log;
    count.Subscribe([&](int v) {
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
        log.push_back("a" + std::to_string(v));
#pragma GCC diagnostic pop
        // The condition keeps the nested set from calling itself without end: the handler hears 2
        // and sets nothing.
        if (v == 1) count.Value(2);
    });
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    count.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
#pragma GCC diagnostic pop
    count.Value(1);
    // The nested 2 goes to both subscribers before the outer 1 reaches b. So b hears the older
    // value last while the store holds 2; a handler that needs the current value should read the
    // property.
    EXPECT_EQ(log, (Log{"a1", "a2", "b2", "b1"}));
    EXPECT_EQ(count.Value(), 2);
}

TEST(SubjectProperty, ASetThatPassesItsOwnStoredValueIsNotChangedByANestedSet) {
    SubjectProperty<int> p;
    p.Value(1);
    Log log;
    p.Subscribe([&](int v) {
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
        log.push_back("a" + std::to_string(v));
#pragma GCC diagnostic pop
        if (v == 1) p.Value(7);
    });
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    p.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
#pragma GCC diagnostic pop
    // The argument is the property's own value. If it were passed on by reference to the store,
    // the nested 7 would overwrite it and b would hear 7 twice instead of 7 and then 1.
    p.Value(p.Value());
    EXPECT_EQ(log, (Log{"a1", "a7", "b7", "b1"}));
}

TEST(SubjectProperty, CompletionEndsSubscribersAndKeepsTheValue) {
    SubjectProperty<bool> p;
    p.Value(true);
    bool done = false;
    int values = 0;
    p.Subscribe([&](bool) { ++values; }, [&] { done = true; });
    p.OnCompleted();
    EXPECT_TRUE(p.Value());
    // After completion a set still changes the stored value but reaches no subscriber. The count
    // stays 0, as the earlier true was set before the subscription and is not replayed.
    p.Value(false);
    EXPECT_TRUE(done);
    EXPECT_EQ(values, 0);
    EXPECT_FALSE(p.Value());
}

}  // namespace
