#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/task/Routines.h"
#include "engine/task/Task.h"
#include "engine/task/WhenAll.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/EngineProbes.h"

using namespace Engine;

namespace {

using EngineProbes::OnFirstUpdate;
using EngineProbes::Owner;

// Counts how many of its kind are alive: a coroutine frame that is destroyed releases its locals.
struct Sentinel {
    static inline int alive = 0;
    Sentinel() { ++alive; }
    ~Sentinel() { --alive; }
    Sentinel(const Sentinel&) = delete;
};

int Frame() { return Time::frameCount; }

struct TaskTest : ::testing::Test {
    TestWorld world{FixedFrame{1.0f / 60}};
    std::vector<std::string> log;
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }
    Owner* MakeOwner(const char* name = "Owner") { return GameObject::Create(name)->AddComponent<Owner>(); }
};

TEST_F(TaskTest, DelayThenNextFrameResumeOnTheExpectedFrames) {
    auto body = [](TaskTest* t) -> Task<> {
        t->Mark("start");
        co_await Delay(0.05f);  // three frames of 1/60 s
        t->Mark("after delay");
        co_await NextFrame();
        t->Mark("after next frame");
    };
    Engine::Run(body(this));
    world.Steps(6);
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "after delay@3", "after next frame@4"}));
}

TEST_F(TaskTest, ADelayCountsFromTheFrameAfterTheOneItBeganIn) {
    auto* starter = GameObject::Create("Starter")->AddComponent<OnFirstUpdate>();
    auto body = [](TaskTest* t, const char* name) -> Task<> {
        co_await Delay(2.0f / 60);
        t->Mark(name);
    };
    // One begins in frame 1's Update, before that frame's routines run; one just after frame 1.
    starter->action = [&] { Engine::Run(body(this, "in frame"), starter); };
    world.Step();
    Engine::Run(body(this, "after frame"));
    world.Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"in frame@3", "after frame@3"}));
}

TEST_F(TaskTest, ScaledAndUnscaledDelays) {
    Time::timeScale = 0;
    auto body = [](TaskTest* t, TimeKind kind, const char* name) -> Task<> {
        co_await Delay(2.0f / 60, kind);
        t->Mark(name);
    };
    Engine::Run(body(this, TimeKind::Scaled, "scaled"));
    Engine::Run(body(this, TimeKind::Unscaled, "unscaled"));
    world.Steps(5);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled@2"}));
    Time::timeScale = 1;
    world.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled@2", "scaled@7"}));
}

TEST_F(TaskTest, WaitUntilChecksOncePerFrameAndPassesAtOnceWhenAlreadyTrue) {
    int checks = 0;
    bool flag = false;
    auto body = [](TaskTest* t, int* checks, bool* flag) -> Task<> {
        co_await WaitUntil([] { return true; });
        t->Mark("immediate");
        co_await WaitUntil([checks, flag] {
            ++*checks;
            return *flag;
        });
        t->Mark("flag");
    };
    Engine::Run(body(this, &checks, &flag));
    world.Steps(3);
    flag = true;
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"immediate@0", "flag@4"}));
    EXPECT_EQ(checks, 1 + 4);  // once at the await, then once in each of frames 1 to 4
}

TEST_F(TaskTest, AwaitingATaskGivesItsValueAndItsException) {
    auto child = [](int v) -> Task<int> {
        co_await NextFrame();
        if (v < 0) throw std::runtime_error("negative");
        co_return v * 2;
    };
    auto parent = [](TaskTest* t, decltype(child) c) -> Task<> {
        int a = co_await c(21);
        t->Mark("got " + std::to_string(a));
        try {
            (void)co_await c(-1);
        } catch (const std::runtime_error& e) {
            t->Mark(std::string("caught ") + e.what());
        }
    };
    Engine::Run(parent(this, child));
    world.Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"got 42@1", "caught negative@2"}));
}

TEST_F(TaskTest, AnExceptionLeavingARunTaskIsLogged) {
    auto body = []() -> Task<> {
        co_await NextFrame();
        throw std::runtime_error("load failed: no such asset");
    };
    Engine::Run(body());
    world.Steps(2);
    world.ExpectLogged(LogLevel::Exception, "load failed: no such asset");
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndKeepsTheResults) {
    auto after = [](int frames, int v) -> Task<int> {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        co_return v;
    };
    auto nothing = []() -> Task<> { co_await NextFrame(); };
    auto body = [](TaskTest* t, decltype(after) a, decltype(nothing) n) -> Task<> {
        auto [x, y, z] = co_await WhenAll(a(3, 1), a(1, 2), n());
        (void)z;
        t->Mark("all " + std::to_string(x) + "," + std::to_string(y));
        std::vector<Task<int>> list;
        list.push_back(a(0, 7));
        list.push_back(a(2, 8));
        auto values = co_await WhenAll(std::move(list));
        t->Mark("list " + std::to_string(values[0]) + "," + std::to_string(values[1]));
    };
    Engine::Run(body(this, after, nothing));
    world.Steps(6);
    EXPECT_EQ(log, (std::vector<std::string>{"all 1,2@3", "list 7,8@5"}));
}

TEST_F(TaskTest, WhenAnyEndsWithTheFirstAndCancelsTheRest) {
    auto slow = []() -> Task<> {
        Sentinel s;
        co_await Delay(10);
    };
    auto quick = []() -> Task<> { co_await NextFrame(); };
    auto body = [](TaskTest* t, decltype(slow) s, decltype(quick) q) -> Task<> {
        std::size_t first = co_await WhenAny(s(), q());
        t->Mark("winner " + std::to_string(first) + " alive " + std::to_string(Sentinel::alive));
    };
    Engine::Run(body(this, slow, quick));
    EXPECT_EQ(Sentinel::alive, 1);
    world.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"winner 1 alive 0@1"}));
}

TEST_F(TaskTest, DestroyingTheOwnerCancelsItsTasksAndReleasesTheirFrames) {
    auto* owner = MakeOwner();
    auto body = [](TaskTest* t) -> Task<> {
        Sentinel s;
        co_await Delay(1);
        t->Mark("should not run");
    };
    auto handle = Engine::Run(body(this), owner);
    Invoke(
        0.5f, [this] { Mark("invoke should not run"); }, owner);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(Sentinel::alive, 1);
    world.Step();
    Destroy(&owner->gameObject());
    EXPECT_EQ(Sentinel::alive, 0);  // at once, not at the end of the frame
    EXPECT_FALSE(handle.IsRunning());
    world.RunFor(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(TaskTest, ATaskThatDestroysItsOwnOwnerStopsAtItsNextWait) {
    auto* owner = MakeOwner();
    auto body = [](TaskTest* t, Owner* o) -> Task<> {
        co_await NextFrame();
        Destroy(o);
        t->Mark("same step goes on");
        co_await NextFrame();
        t->Mark("should not run");
    };
    Engine::Run(body(this, owner), owner);
    world.Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"same step goes on@1"}));
}

TEST_F(TaskTest, RunOnADestroyedOwnerRunsNothing) {
    auto* owner = MakeOwner();
    Destroy(owner);
    bool ran = false;
    auto body = [](bool* r) -> Task<> {
        *r = true;
        co_return;
    };
    auto h = Engine::Run(body(&ran), owner);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(TaskTest, InvokeCallsAfterTheDelay) {
    Invoke(0.05f, [this] { Mark("called"); });
    world.Steps(5);
    EXPECT_EQ(log, (std::vector<std::string>{"called@3"}));
}

TEST_F(TaskTest, AWorkerResultIsObservedOnTheMainLoop) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id workerId;
    int result = 0;
    auto body = [](int* out, std::thread::id* wid, std::thread::id main) -> Task<> {
        int v = co_await RunOnWorker([wid] {
            *wid = std::this_thread::get_id();
            int sum = 0;
            for (int i = 1; i <= 100; ++i) sum += i;
            return sum;
        });
        EXPECT_EQ(std::this_thread::get_id(), main);
        *out = v;
    };
    Engine::Run(body(&result, &workerId, mainId));
    WaitForWorkers();
    EXPECT_EQ(result, 0);  // nothing resumes off the main loop
    world.Step();
    EXPECT_EQ(result, 5050);
    EXPECT_NE(workerId, mainId);
}

TEST_F(TaskTest, AWorkerExceptionReachesTheAwaitingTask) {
    std::string caught;
    auto body = [](std::string* c) -> Task<> {
        try {
            co_await RunOnWorker([]() -> int { throw std::runtime_error("parse failed"); });
        } catch (const std::exception& e) {
            *c = e.what();
        }
    };
    Engine::Run(body(&caught));
    WaitForWorkers();
    world.Step();
    EXPECT_EQ(caught, "parse failed");
}

TEST_F(TaskTest, WhenAllOfTwoWorkerLoads) {
    int total = 0;
    auto body = [](int* out) -> Task<> {
        auto [a, b] = co_await WhenAll(RunOnWorker([] { return 40; }), RunOnWorker([] { return 2; }));
        *out = a + b;
    };
    Engine::Run(body(&total));
    WaitForWorkers();
    world.Step();
    EXPECT_EQ(total, 42);
}

// A worker that finishes after its world has ended must not resume anything in the next world.
TEST(TaskWorlds, AWorkerPostFromAnEndedWorldIsDropped) {
    static std::atomic<int> workerRuns{0};
    static int resumed = 0;
    workerRuns = 0;
    resumed = 0;
    {
        TestWorld first{FixedFrame{1.0f / 60}};
        auto body = []() -> Task<> {
            co_await RunOnWorker([] { ++workerRuns; });
            ++resumed;
        };
        Engine::Run(body());
    }  // ends without a frame: the worker is joined, its post is left behind
    EXPECT_EQ(workerRuns.load(), 1);
    TestWorld second{FixedFrame{1.0f / 60}};
    second.Steps(3);
    EXPECT_EQ(resumed, 0);
}

// ---- frame routines -----------------------------------------------------------------------------

struct RoutineTest : TaskTest {};

Task<> Ticker(std::vector<std::string>* log, const char* name, float every) {
    for (int i = 0;; ++i) {
        co_await WaitForSeconds(every);
        log->push_back(std::string(name) + std::to_string(i) + "@" + std::to_string(Frame()));
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsALoggedNoOp) {
    auto* owner = MakeOwner("Sleeper");
    owner->gameObject().SetActive(false);
    auto h = Routines::Run(Ticker(&log, "t", 0.1f), owner);
    EXPECT_FALSE(h.IsRunning());
    world.ExpectLogged(LogLevel::Error, "Sleeper");
    world.RunFor(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, DeactivatingTheObjectOrItsParentStopsItsRoutines) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent)->AddComponent<Owner>();
    auto h = Routines::Run(Ticker(&log, "t", 1.0f / 60), child);
    world.Steps(2);
    parent->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    parent->SetActive(true);
    world.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"t0@1", "t1@2"}));
}

TEST_F(RoutineTest, StopByHandleAndStopAllOfAComponent) {
    auto* a = MakeOwner("A");
    auto* b = MakeOwner("B");
    auto ha = Routines::Run(Ticker(&log, "a", 1.0f / 60), a);
    Routines::Run(Ticker(&log, "x", 1.0f / 60), b);
    Routines::Run(Ticker(&log, "y", 1.0f / 60), b);
    world.Step();
    Routines::Stop(ha);
    Routines::StopAll(b);
    world.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a0@1", "x0@1", "y0@1"}));
}

TEST_F(RoutineTest, APausedTagHoldsItsWaitForSeconds) {
    auto* owner = MakeOwner();
    Routines::Run(Ticker(&log, "spawn", 0.5f), "spawn_customer", owner);
    Routines::Run(Ticker(&log, "other", 0.5f), "other", owner);
    world.RunFor(0.25f);  // 15 frames: half of the wait has passed
    Routines::PauseByTag("spawn_customer");
    world.RunFor(2);  // 120 frames paused: the wait does not advance
    Routines::ResumeByTag("spawn_customer");
    world.RunFor(0.25f);
    // The untagged-by-pause routine ticked every 30 frames; the paused one only after 15 + 15 running frames.
    std::vector<std::string> spawn;
    for (auto& e : log)
        if (e.rfind("spawn", 0) == 0) spawn.push_back(e);
    EXPECT_EQ(spawn, (std::vector<std::string>{"spawn0@150"}));
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.rfind("other", 0) == 0; }), 5);
}

TEST_F(RoutineTest, KillByTagEndsOnlyThatTag) {
    auto* owner = MakeOwner();
    Routines::Run(Ticker(&log, "s", 1.0f / 60), "spawn_customer", owner);
    Routines::Run(Ticker(&log, "s", 1.0f / 60), "spawn_customer", owner);
    Routines::Run(Ticker(&log, "k", 1.0f / 60), "keep", owner);
    EXPECT_EQ(Routines::CountByTag("spawn_customer"), 2);
    Routines::KillByTag("spawn_customer");
    EXPECT_EQ(Routines::CountByTag("spawn_customer"), 0);
    world.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"k0@1", "k1@2"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAtOnce) {
    auto* owner = MakeOwner();
    auto body = []() -> Task<> {
        Sentinel s;
        for (;;) co_await NextFrame();
    };
    Routines::Run(body(), "spawn_customer", owner);
    world.Step();
    EXPECT_EQ(Sentinel::alive, 1);
    Destroy(owner);
    EXPECT_EQ(Sentinel::alive, 0);
    EXPECT_EQ(Routines::CountByTag("spawn_customer"), 0);
}

TEST_F(RoutineTest, ARoutineMayAwaitAnotherAndWaitUntil) {
    auto* owner = MakeOwner();
    bool ready = false;
    auto inner = [](TaskTest* t) -> Task<int> {
        co_await NextFrame();
        t->Mark("inner");
        co_return 5;
    };
    auto outer = [](TaskTest* t, decltype(inner) in, bool* r) -> Task<> {
        int v = co_await in(t);
        co_await WaitUntil([r] { return *r; });
        t->Mark("outer " + std::to_string(v));
    };
    Routines::Run(outer(this, inner, &ready), "flow", owner);
    world.Steps(3);
    Routines::PauseByTag("flow");
    ready = true;
    world.Steps(3);  // paused: the predicate holds but nothing resumes
    Routines::ResumeByTag("flow");
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"inner@1", "outer 5@7"}));
}

}  // namespace
