/*
 * Drives the realtime database as a game would: ask, step frames, and receive the answer or
 * listener event on the main loop. It covers the timing of answers, refused paths and values,
 * delays and offline periods, and the life of listeners from first event to removal. Changes made
 * by a second backend, and by a child process started from this same test program, must reach
 * listeners through the shared cloud folder. The read and write helpers step frames while they
 * wait, so listeners can fire during them too.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "BackendFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/task/MainThread.h"
#include "engine/testing/TestChildProcess.h"

namespace BackendTesting {
namespace {

using Engine::LogLevel;
using Engine::LogSink::Contains;

class RealtimeDatabaseTest : public BackendFixture {};

// The caller's side of a read as the game writes it: a flag polled once a frame and a time-out of its own.
struct Caller {
    std::optional<ReadResult> answer;
    // Starts at -1, which is no frame number, so an answer that never came cannot pass for one.
    int answeredFrame = -1;
    bool onMainThread = false;
};

// One table for the four ways a read can end. An empty node is a success that says exists = false,
// so it cannot be mistaken for a failed read.
TEST_F(RealtimeDatabaseTest, EachOutcomeReachesTheCallerOnTheMainLoop) {
    ASSERT_TRUE(Write("NEW/HASH/u1", R"({"localId":"vx_1","hash":"h~vx_1~1~false"})").succeeded);

    enum class Setup { Nothing, Fail, NeverAnswer };
    struct Case {
        const char* name;
        const char* path;
        Setup setup;
        bool answers, succeeded, exists;
        const char* raw;
        const char* error;
    };
    const Case cases[] = {
        {"empty node", "NEW/HASH/nobody", Setup::Nothing, true, true, false, "", ""},
        {"stored record", "NEW/HASH/u1", Setup::Nothing, true, true, true,
         R"({"localId":"vx_1","hash":"h~vx_1~1~false"})", ""},
        {"failed read", "NEW/HASH/u1", Setup::Fail, true, false, false, "", "permission denied"},
        {"never answers", "NEW/HASH/u1", Setup::NeverAnswer, false, false, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before set, since controls would otherwise carry over.
        db().Controls().Clear();
        if (c.setup == Setup::Fail) db().Controls().Fail("permission denied");
        if (c.setup == Setup::NeverAnswer) db().Controls().NeverAnswer();

        Caller caller;
        int askedFrame = Engine::Time::frameCount;
        db().GetValueOnce(c.path, [&](const ReadResult& r) {
            caller.answer = r;
            caller.answeredFrame = Engine::Time::frameCount;
            caller.onMainThread = Engine::MainThread::IsMainThread();
        });
        // The callback must not run inside the call, so a caller can finish its own set-up after
        // asking.
        EXPECT_FALSE(caller.answer) << "answered inside the call";
        // The start-up read of the save hash gives up after 1.5 seconds.
        bool answered = world.RunUntil([&] { return caller.answer.has_value(); }, 1.5f);
        ASSERT_EQ(answered, c.answers);
        // The silent row has no answer to look into.
        if (!answered) continue;
        EXPECT_TRUE(caller.onMainThread);
        // Exactly one frame later: a read asked in frame 10 is answered in frame 11.
        EXPECT_EQ(caller.answeredFrame, askedFrame + 1);
        EXPECT_EQ(caller.answer->succeeded, c.succeeded);
        EXPECT_EQ(caller.answer->exists, c.exists);
        EXPECT_EQ(caller.answer->rawJson, c.raw);
        EXPECT_EQ(caller.answer->error, c.error);
    }
    // A lost request leaves nothing waiting behind it.
    EXPECT_EQ(backend->completions().Kept(), 0u);
}

TEST_F(RealtimeDatabaseTest, WritesAndRemovesAnswerAndTakeEffect) {
    EXPECT_TRUE(Write("leaderboard/123", R"({"listHighScore":[]})").succeeded);
    // An empty array is a value and is kept, whereas an empty object would have been dropped.
    EXPECT_EQ(Read("leaderboard/123").rawJson, R"({"listHighScore":[]})");
    auto removed = Await<WriteResult>([&](auto cb) { db().Remove("leaderboard/123", cb); });
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->succeeded);
    auto r = Read("leaderboard/123");
    EXPECT_TRUE(r.succeeded);
    EXPECT_FALSE(r.exists);

    // Fire-and-forget: no callback, still written.
    db().SetRawJson("NEW/DATA/u9", R"({"ID":"vx_9"})");
    // The write was not waited for, yet a read asked after it sees its effect, so the order of
    // requests holds. The path also reaches a single member inside the written record.
    EXPECT_EQ(Read("NEW/DATA/u9/ID").rawJson, R"("vx_9")");
}

// A refusal must reach both the caller's result and the log, and leave the tree alone.
TEST_F(RealtimeDatabaseTest, BadPathsAndBadJsonAreReportedFailuresThatWriteNothing) {
    ASSERT_TRUE(Write("leaderboard/1", "5").succeeded);
    for (const char* bad : {"leaderboard/../NEW", "leaderboard//x", "a.b/c", "users/[1]"}) {
        SCOPED_TRACE(bad);
        // Starts each path with an empty record, so a message left by the one before cannot count
        // for this one.
        Engine::LogSink::ClearRecords();
        auto w = Write(bad, "1");
        EXPECT_FALSE(w.succeeded);
        EXPECT_NE(w.error.find("bad path"), std::string::npos) << w.error;
        auto r = Read(bad);
        EXPECT_FALSE(r.succeeded);
        world.ExpectLogged(LogLevel::Error, "realtime database write refused: bad path \"" + std::string(bad) + "\"");
        world.ExpectLogged(LogLevel::Error, "realtime database read refused: bad path \"" + std::string(bad) + "\"");
    }
    Engine::LogSink::ClearRecords();
    // A value can be refused at two stages: this text does not parse, while the next one parses
    // but holds a key that could not be used in a path.
    auto w = Write("leaderboard/1", "{not json");
    EXPECT_FALSE(w.succeeded);
    world.ExpectLogged(LogLevel::Error, "not valid JSON");
    w = Write("leaderboard/1", R"({"a.b":1})");
    EXPECT_FALSE(w.succeeded);
    world.ExpectLogged(LogLevel::Error, "the value holds '.' in the key \"a.b\"");
    // Reading the root shows the whole tree: the first value is intact and none of the refused
    // writes left a trace.
    EXPECT_EQ(Read("").rawJson, R"({"leaderboard":{"1":5}})");
}

// A delay counts on top of the usual single frame, and each request keeps the controls that were
// set when it was made.
TEST_F(RealtimeDatabaseTest, DelaysHoldAnswersForFramesOrFrameSeconds) {
    int start = Engine::Time::frameCount;
    db().Controls().DelayFrames(3);
    int framesAt = -1;
    db().GetValueOnce("a", [&](const ReadResult&) { framesAt = Engine::Time::frameCount; });
    db().Controls().Clear();  // the controls of the moment of the request count
    int plainAt = -1;
    db().GetValueOnce("a", [&](const ReadResult&) { plainAt = Engine::Time::frameCount; });
    world.Steps(5);
    // The plain read comes after 1 frame. The delayed one takes 1 + 3 = 4, so the five steps above
    // are enough for both.
    EXPECT_EQ(plainAt, start + 1);
    EXPECT_EQ(framesAt, start + 4);

    db().Controls().DelaySeconds(0.5f);
    float askedAt = Engine::Time::unscaledTime;
    float answeredAt = -1;
    db().GetValueOnce("a", [&](const ReadResult&) { answeredAt = Engine::Time::unscaledTime; });
    world.RunFor(1);
    // Allows a millisecond for the rounding of summed frame times.
    EXPECT_NEAR(answeredAt - askedAt, 0.5f, 1e-3f);
}

// Being offline fails new requests at once but does not drop listeners: they stay registered and
// catch up later.
TEST_F(RealtimeDatabaseTest, OfflineFailsRequestsAndHoldsListenersBack) {
    std::vector<ValueEvent> events;
    db().AddValueListener("ask/fb1", [&](const ValueEvent& e) { events.push_back(e); });
    // Uses up the first event, which tells the current value, so the counts below concern changes
    // only.
    world.Step();
    ASSERT_EQ(events.size(), 1u);

    backend->SetOffline(true);
    auto w = Write("ask/fb1", R"({"r":1})");
    EXPECT_FALSE(w.succeeded);
    EXPECT_EQ(w.error, ResponseControls::kOfflineError);
    // The offline switch belongs to one backend, so the second install can still write to the same
    // cloud.
    auto other = SecondInstall();
    ASSERT_TRUE(Write(other->Database(), "ask/fb1", R"({"r":2})").succeeded);
    // Several frames, to show that the listener is held back and not merely late.
    world.Steps(3);
    EXPECT_EQ(events.size(), 1u);

    backend->SetOffline(false);
    world.Step();
    // One event on return, with the other install's value. The write refused while offline was not
    // queued, or r would be 1.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back().rawJson, R"({"r":2})");
}

// A listener first reports the value as it stands, even when there is none, and after that only
// real changes.
TEST_F(RealtimeDatabaseTest, ListenersFireOnceWithTheValueThenOnEachChange) {
    std::vector<ValueEvent> events;
    auto id = db().AddValueListener("ask/fb1/", [&](const ValueEvent& e) { events.push_back(e); });
    world.Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].exists);
    // The event repeats the path as the caller wrote it, trailing slash included.
    EXPECT_EQ(events[0].path, "ask/fb1/");

    Write("ask/fb1/req1", R"({"fbId":"fb7","receive":false})");
    world.Step();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[1].exists);
    // The write was made below the listened path, and the event carries the whole node, not just
    // the part that changed.
    EXPECT_EQ(events[1].rawJson, R"({"req1":{"fbId":"fb7","receive":false}})");

    Write("ask/fb2/req1", "1");                                  // another node
    Write("ask/fb1/req1", R"({"fbId":"fb7","receive":false})");  // the same value again
    world.Steps(3);
    // Still two: neither a write to a sibling nor an equal value is a change here.
    EXPECT_EQ(events.size(), 2u);

    Write("ask", "null");  // removed from above
    world.Step();
    ASSERT_EQ(events.size(), 3u);
    // Removing the parent takes the listened node with it, which is reported as a value that no
    // longer exists.
    EXPECT_FALSE(events[2].exists);

    EXPECT_TRUE(db().RemoveValueListener(id));
    // An id is good for one removal; the second finds nothing and says so.
    EXPECT_FALSE(db().RemoveValueListener(id));
    Write("ask/fb1/req2", "2");
    world.Steps(3);
    EXPECT_EQ(events.size(), 3u);
}

// A handler may remove its own listener while events are being delivered, without disturbing the
// next listener on the same path.
TEST_F(RealtimeDatabaseTest, AListenerRemovedFromItsOwnHandlerHearsNothingMore) {
    int a = 0, b = 0;
    // Declared ahead of the call because the handler captures it by reference. This works only
    // because the handler first runs in a later step, after the id has been assigned.
    ListenerId first = 0;
    first = db().AddValueListener("n", [&](const ValueEvent&) {
        ++a;
        db().RemoveValueListener(first);
    });
    db().AddValueListener("n", [&](const ValueEvent&) { ++b; });
    world.Step();
    Write("n", "1");
    world.Step();
    // The first listener hears the opening event alone; the second hears that and the write.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // Returns how many were removed: one, as the first had already removed itself.
    EXPECT_EQ(db().RemoveValueListeners("/n/"), 1);  // by path, however it is written
    EXPECT_EQ(db().ListenerCount(), 0u);
}

// The caller learns of the bad path through its handler, once. Three steps show that the error is
// not repeated every frame.
TEST_F(RealtimeDatabaseTest, ABadListenerPathGetsOneErrorEvent) {
    std::vector<ValueEvent> events;
    db().AddValueListener("ask//", [&](const ValueEvent& e) { events.push_back(e); });
    world.Steps(3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].error.find("bad path"), std::string::npos);
    world.ExpectLogged(LogLevel::Error, "realtime database listener refused: bad path \"ask//\"");
}

// Both backends listen to one node and each writes to it once, so each must hear its own write and
// the other's, in the same order.
TEST_F(RealtimeDatabaseTest, AnotherInstallOnTheSameCloudSeesWritesAndItsListenersFire) {
    auto other = SecondInstall();
    std::vector<std::string> heardHere, heardThere;
    db().AddValueListener("NEW/HASH/u1", [&](const ValueEvent& e) { heardHere.push_back(e.rawJson); });
    other->Database().AddValueListener("NEW/HASH/u1", [&](const ValueEvent& e) { heardThere.push_back(e.rawJson); });
    world.Step();

    ASSERT_TRUE(Write(other->Database(), "NEW/HASH/u1", R"({"hash":"b"})").succeeded);
    EXPECT_EQ(Read("NEW/HASH/u1").rawJson, R"({"hash":"b"})");
    ASSERT_TRUE(Write("NEW/HASH/u1", R"({"hash":"a"})").succeeded);
    world.Step();
    // The empty text is the opening event for a node that does not exist yet. The value "b" is
    // heard before "a" overwrites it, because the helpers step frames between the two writes.
    EXPECT_EQ(heardHere, (std::vector<std::string>{"", R"({"hash":"b"})", R"({"hash":"a"})"}));
    EXPECT_EQ(heardThere, heardHere);
}

// Run only as the child of the test below: writes into the cloud folder it is given, then exits.
TEST(BackendChildProcess, WritesIntoTheGivenCloud) {
    // The variable acts as the switch: an ordinary run of all tests does not set it and skips
    // here.
    const char* cloud = std::getenv("PANTERRA_BACKEND_CHILD_CLOUD");
    if (!cloud) GTEST_SKIP() << "runs as a child process only";
    Engine::TestWorld world;
    BackendSettings s;
    // Only the cloud folder is shared. The install folder stays empty and so defaults to a place
    // under this process's own data folder.
    s.cloudDir = cloud;
    LocalBackend child(s);
    std::optional<WriteResult> done;
    // Stores the process id, so the parent can tell this child's write from any other.
    child.Database().SetRawJson("shared/child", R"({"pid":)" + std::to_string(::getpid()) + "}",
                                [&](const WriteResult& r) { done = r; });
    ASSERT_TRUE(world.RunUntil([&] { return done.has_value(); }, 5));
    ASSERT_TRUE(done->succeeded) << done->error;
}

TEST_F(RealtimeDatabaseTest, AChangeMadeByAnotherProcessReachesListeners) {
    std::vector<ValueEvent> events;
    db().AddValueListener("shared", [&](const ValueEvent& e) { events.push_back(e); });
    // Written before the child starts, which settles the member order the expected text relies on:
    // parent, then child.
    ASSERT_TRUE(Write("shared/parent", "1").succeeded);

    // Finds the child test by its full name, so renaming that test or its variable means changing
    // this call too.
    auto child = Engine::TestChildProcess::Spawn("BackendChildProcess.WritesIntoTheGivenCloud",
                                                 {"PANTERRA_BACKEND_CHILD_CLOUD=" + settings.cloudDir.string()});
    ASSERT_TRUE(child.Started());
    const pid_t pid = child.Pid();
    int status = 0;
    ASSERT_TRUE(child.Wait(status));
    // A skipped test also exits with 0, so this alone does not prove that the child wrote; the
    // event checked below does.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    std::string expected = R"({"parent":1,"child":{"pid":)" + std::to_string(pid) + "}}";
    // Looks at the latest event only, since an earlier one may show the node with just the
    // parent's value.
    ASSERT_TRUE(world.RunUntil([&] { return !events.empty() && events.back().rawJson == expected; }, 2))
        << (events.empty() ? "no event" : events.back().rawJson);
}

}  // namespace
}  // namespace BackendTesting
