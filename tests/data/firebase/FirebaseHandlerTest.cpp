/*
 * Checks the static cloud calls of FirebaseHandler against the local backend: read outcomes and
 * time-outs, typed and text reads, writes, refused paths and change listeners, with the start of
 * the storage controller at the end. The fixture wakes a handler first, since before that reads
 * fail and record writes are dropped. Tests prepare the cloud with Store() and the backend's
 * behaviour through db().Controls(), make the call, then step frames, because answers arrive on
 * the main loop. Stored() reads a node back without going through the handler. One test starts a
 * child process to change the cloud from outside.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/firebase/AnswerDeadline.h"
#include "data/firebase/FirebaseDatabaseController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/firebase/FirebaseHandlerJson.h"
#include "data/firebase/FirebaseStorageController.h"
#include "data/gamedata/UserDefault.h"
#include "data/userdata/HashObject.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserAskLifeData.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/task/MainThread.h"
#include "engine/testing/TestChildProcess.h"
#include "platform/backend/RealtimeDatabase.h"
#include "tests/data/firebase/BackendWorld.h"

namespace FirebaseTesting {
namespace {

using Panterra::DataHelper::FirebaseHandler;
using Panterra::DataHelper::ReadOutcome;
using Panterra::DataHelper::ValueRead;
using Panterra::UserData::UserHighScore;

class FirebaseHandlerTest : public BackendWorld {
protected:
    // The calls under test are static but need a woken component behind them;
    // FirebaseHandlerBeforeWake covers the time before.
    FirebaseHandlerTest() { WakeHandler(); }

    // What one read delivered. `calls` is a count and not a flag, so that a second answer to the
    // same read shows.
    struct Answer {
        int calls = 0;
        bool onMainThread = false;
        ValueRead read;
    };
    // Starts a read and steps frames until it answers (or `limit` seconds of frames pass).
    std::shared_ptr<Answer> Read(const std::string& path, float timeout = -1, float limit = 5) {
        // The callback shares ownership of this, so an answer that comes after Read() has returned
        // still has somewhere to go. The test of late answers relies on that.
        auto a = std::make_shared<Answer>();
        FirebaseHandler::GetValueFromFirebaseByPath(
            path,
            [a](const ValueRead& r) {
                ++a->calls;
                a->onMainThread = Engine::MainThread::IsMainThread();
                a->read = r;
            },
            timeout);
        // The result is not checked here: a read without an answer comes back with `calls` at 0.
        world.RunUntil([&] { return a->calls > 0; }, limit);
        return a;
    }
};

TEST_F(FirebaseHandlerTest, EveryReadReachesTheCallerOnTheMainLoopWithItsOwnOutcome) {
    Store("leaderboard/42", R"({"listHighScore":[]})");

    auto stored = Read("leaderboard/42");
    EXPECT_EQ(stored->read.outcome, ReadOutcome::Ok);
    EXPECT_EQ(stored->read.json, R"({"listHighScore":[]})");

    auto empty = Read("leaderboard/43");
    // A node with nothing stored is an outcome of its own, apart from a failure, and logs no error
    // that this test has to expect.
    EXPECT_EQ(empty->read.outcome, ReadOutcome::Empty);
    EXPECT_EQ(empty->read.json, "");

    db().Controls().Fail("permission denied");
    auto failed = Read("leaderboard/42");
    EXPECT_EQ(failed->read.outcome, ReadOutcome::Failed);
    EXPECT_EQ(failed->read.error, "permission denied");
    world.ExpectLogged(Engine::LogLevel::Error, "permission denied");

    // The earlier failure stays in force until cleared, so without this the offline case could
    // fail for the wrong reason.
    db().Controls().Clear();
    db().Controls().SetOffline();
    EXPECT_EQ(Read("leaderboard/42")->read.outcome, ReadOutcome::Failed);
    world.ExpectLogged(Engine::LogLevel::Error, "the backend cannot be reached (offline)");

    // Checked last, after the frames of the later reads have passed, so a delayed second answer to
    // an earlier read would be counted too.
    for (auto* a : {stored.get(), empty.get(), failed.get()}) {
        EXPECT_EQ(a->calls, 1);
        EXPECT_TRUE(a->onMainThread);
    }
}

TEST_F(FirebaseHandlerTest, AReadThatNeverAnswersEndsWithAFailureAtItsTimeOut) {
    db().Controls().NeverAnswer();
    // Read() would step frames until the answer came and hide the moment of it, so the call is
    // made by hand here.
    auto a = std::make_shared<Answer>();
    FirebaseHandler::GetValueFromFirebaseByPath(
        "NEW/DATA/u1",
        [a](const ValueRead& r) {
            ++a->calls;
            a->read = r;
        },
        1.5f);
    // The time-out is 1.5 s: at 1.4 s nothing may have been heard, and after 0.2 s more, at 1.6 s,
    // the failure must be in.
    world.RunFor(1.4f);
    EXPECT_EQ(a->calls, 0) << "not before its time";
    world.RunFor(0.2f);
    ASSERT_EQ(a->calls, 1);
    EXPECT_EQ(a->read.outcome, ReadOutcome::Failed);
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"NEW/DATA/u1\" failed: no answer within 1.5 s");
    // A deadline that has run out must also leave the list of pending ones.
    EXPECT_EQ(Panterra::DataHelper::AnswerDeadline::Pending(), 0u);

    // A paused game still gives up: the time-out runs on unscaled time.
    Engine::Time::timeScale = 0;
    // The backend still never answers, so it is the 1-second time-out that ends this read, within
    // the 3 seconds of frames allowed.
    auto paused = Read("NEW/DATA/u1", 1.0f, 3);
    EXPECT_EQ(paused->calls, 1);
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"NEW/DATA/u1\" failed: no answer within 1 s");
}

TEST_F(FirebaseHandlerTest, AnAnswerLaterThanItsTimeOutIsDropped) {
    Store("NEW/HASH/u1", R"({"localId":"a","hash":"h"})");
    // Set after Store(), so that the write is not held up as well.
    db().Controls().DelaySeconds(3);
    auto a = Read("NEW/HASH/u1", 1.0f);
    ASSERT_EQ(a->calls, 1);
    EXPECT_EQ(a->read.outcome, ReadOutcome::Failed);
    // Read() came back at about 1 s with the failure. Four more seconds carry the test to about 5
    // s, past the real answer due at 3 s, which must not run the callback again.
    world.RunFor(4);
    EXPECT_EQ(a->calls, 1);
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"NEW/HASH/u1\" failed: no answer within 1 s");
}

TEST_F(FirebaseHandlerTest, RecordReadOverwritesTheTargetOnlyFromAReadableNode) {
    auto target = std::make_shared<UserHighScore>();
    // The target starts with an entry in it, so a read that emptied it on a failure or on an empty
    // node would differ from `before`.
    target->listHighScore.emplace_back(9, std::vector<Panterra::UserData::Score>{},
                                       std::vector<Panterra::UserData::Score>{});
    const UserHighScore before = *target;

    struct Case {
        const char* stored;  // null: nothing stored
        bool fail;
        ReadOutcome outcome;
        // Whether the target should take over the stored record. Where this is false, the target
        // must still equal `before` in full.
        bool changes;
        const char* logged;
    } cases[] = {
        {nullptr, false, ReadOutcome::Empty, false, nullptr},
        {R"({"listHighScore":[{"countryId":2}],"unknown":1})", false, ReadOutcome::Ok, true, nullptr},
        {R"({"listHighScore":[{"countryId":2}]})", true, ReadOutcome::Failed, false, "failed: refused"},
        {R"({"listHighScore":[{"countryId":"two"}]})", false, ReadOutcome::Failed, false,
         "field 'listHighScore[0].countryId': expected a number"},
        {R"("just a text")", false, ReadOutcome::Failed, false, "expected an object, got a string"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        *target = before;
        // Each case gets a node of its own, leaderboard/100 to leaderboard/104, so the first finds
        // nothing stored and none sees the record of another.
        const std::string path = "leaderboard/" + std::to_string(100 + n++);
        if (c.stored) Store(path, c.stored);
        // Set after Store(), because a failing backend refuses writes too and the record would not
        // get in.
        if (c.fail) db().Controls().Fail("refused");
        std::optional<ValueRead> done;
        FirebaseHandler::GetDatabaseFromFirebaseByPath<UserHighScore>(path, target,
                                                                      [&](const ValueRead& r) { done = r; });
        ASSERT_TRUE(world.RunUntil([&] { return done.has_value(); }, 2));
        // Cleared before the next case, whose Store() needs a working backend.
        db().Controls().Clear();
        EXPECT_EQ(done->outcome, c.outcome);
        if (c.changes) {
            // One entry, not two: the stored list replaces the old one and is not added to it. The
            // field "unknown" in that record does not stop the read.
            ASSERT_EQ(target->listHighScore.size(), 1u);
            EXPECT_EQ(target->listHighScore[0].countryId, 2);
        } else {
            EXPECT_EQ(*target, before);
        }
        // Cases without a text are the ones that succeed or find an empty node, where no error is
        // expected.
        if (c.logged) world.ExpectLogged(Engine::LogLevel::Error, c.logged);
    }
}

TEST_F(FirebaseHandlerTest, TextReadTellsFailureFromAnEmptyNode) {
    Store("users/a", R"({"x":1})");
    auto text = [&](const std::string& path) {
        // The outer optional tells whether the callback has run, the inner one is what it was
        // given. Without both, an empty node could not be told from no answer.
        std::optional<std::optional<std::string>> got;
        FirebaseHandler::GetDatabaseFromFirebaseByPath(path, [&](const std::optional<std::string>& t) { got = t; });
        EXPECT_TRUE(world.RunUntil([&] { return got.has_value(); }, 2));
        return got.value_or(std::nullopt);
    };
    EXPECT_EQ(text("users/a"), std::optional<std::string>(R"({"x":1})"));
    EXPECT_EQ(text("users/b"), std::nullopt);
    db().Controls().Fail("down");
    // Mind which is which: a failed read gives an empty string, an empty node gives nullopt.
    EXPECT_EQ(text("users/a"), std::optional<std::string>(""));
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"users/a\" failed: down");
}

TEST_F(FirebaseHandlerTest, ExistenceCheckAndItsDoneFlag) {
    Store("NEW/HASH/u1", R"({"localId":"a","hash":"h"})");
    auto check = [&](const std::string& path) {
        std::optional<bool> got;
        // Starts true, so that only a callback which really read the flag as false can pass the
        // check below.
        bool flagWhenAnswered = true;
        FirebaseHandler::CheckDatabaseExist(path, [&](bool exists) {
            got = exists;
            flagWhenAnswered = FirebaseHandler::CheckDataExistDone();
        });
        // Looked at before a frame is stepped. The second and third checks begin with the flag
        // left on by the one before, so this also shows that a new check turns it off.
        EXPECT_FALSE(FirebaseHandler::CheckDataExistDone());
        EXPECT_TRUE(world.RunUntil([&] { return got.has_value(); }, 2));
        EXPECT_FALSE(flagWhenAnswered) << "the answer is passed before the flag turns";
        EXPECT_TRUE(FirebaseHandler::CheckDataExistDone());
        return got.value_or(true);
    };
    EXPECT_TRUE(check("NEW/HASH/u1"));
    EXPECT_FALSE(check("NEW/HASH/u2"));
    db().Controls().Fail("down");
    // The node is there, but a read that fails answers "does not exist". The callback alone cannot
    // tell the two apart; the log can.
    EXPECT_FALSE(check("NEW/HASH/u1"));
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"NEW/HASH/u1\" failed: down");
}

TEST_F(FirebaseHandlerTest, WritesByPath) {
    Store("NEW/DATA/u1", R"({"ID":"old"})");
    FirebaseHandler::SaveDatabaseRawByPath("NEW/DATA/u1", "");
    world.Steps(3);
    EXPECT_EQ(Stored("NEW/DATA/u1"), std::optional<std::string>(R"({"ID":"old"})")) << "an empty text writes nothing";

    auto* go = Engine::GameObject::Create("Cloud");
    auto* controller = go->AddComponent<FirebaseDatabaseController>();
    controller->Init();
    EXPECT_TRUE(controller->IsInited());
    // The hash comes before the id in this call, while the stored record has localId first.
    controller->SetDataHash("NEW/HASH/u1", "dev~vx_1~5~false", "vx_1");
    Engine::Application::SetDeviceUniqueIdentifier("dev");
    auto doc = Panterra::UserData::MainPlayerData::Register("vx_1", Panterra::GameData::UserDefault{});
    // Prepared before it is saved, so the comparison below works on the same state that went to
    // the cloud.
    doc.PrepareSave();
    controller->SaveData("NEW/DATA/u1", doc);
    world.Steps(3);
    EXPECT_EQ(Stored("NEW/HASH/u1"), std::optional<std::string>(R"({"localId":"vx_1","hash":"dev~vx_1~5~false"})"));
    auto cloud = Stored("NEW/DATA/u1");
    ASSERT_TRUE(cloud);
    // The stored text is parsed and written out again before it is compared, so the check is on
    // the content and not on how the database lays out its JSON.
    auto back = Panterra::UserData::MainPlayerData::parseFromJson(*cloud);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToRawJson(), doc.ToRawJson());

    FirebaseHandler::DeleteChild("NEW/HASH/u1");
    world.Steps(3);
    EXPECT_EQ(Stored("NEW/HASH/u1"), std::nullopt);

    // This write passes no callback, so the log is the one place where its failure can be seen.
    db().Controls().Fail("quota exceeded");
    FirebaseHandler::SaveDatabaseRawByPath("NEW/DATA/u1", R"({"ID":"new"})");
    world.Steps(3);
    world.ExpectLogged(Engine::LogLevel::Error, "quota exceeded");
}

// Covers the write that takes a callback: each way it can end must be heard exactly once,
// including the calls that are refused before they reach the database.
TEST_F(FirebaseHandlerTest, AnAwaitedWriteHearsItsOutcomeOnceWhetherItWentThroughFailedOrWasNeverAnswered) {
    WakeHandler();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing, and
        // their `auto&` becomes ResponseControls&.
        void (*set)(Platform::Backend::ResponseControls&);
        std::string path, json;
        bool succeeded;
        float limit;
    };
    // A second argument to Fail() narrows it to paths below that prefix: NEW/DATA/u2 fails under
    // "NEW/DATA" but goes through under "NEW/HASH". The case without an answer waits 2 seconds
    // past the default deadline, so it is the deadline that ends it. An empty path or an empty
    // text must be heard as a failure as well.
    const Case cases[] = {
        {"written", [](auto&) {}, "NEW/DATA/u2", R"({"ID":"a"})", true, 2},
        {"refused by the backend", [](auto& c) { c.Fail("quota exceeded"); }, "NEW/DATA/u2", "{}", false, 2},
        {"under a failing prefix", [](auto& c) { c.Fail("no", "NEW/DATA"); }, "NEW/DATA/u2", "{}", false, 2},
        {"outside the failing prefix", [](auto& c) { c.Fail("no", "NEW/HASH"); }, "NEW/DATA/u2", "{}", true, 2},
        {"never answered", [](auto& c) { c.NeverAnswer(); }, "NEW/DATA/u2", "{}", false,
         Panterra::DataHelper::AnswerDeadline::defaultSeconds + 2},
        {"the root", [](auto&) {}, "", "{}", false, 2},
        {"nothing to write", [](auto&) {}, "NEW/DATA/u2", "", false, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        k.set(db().Controls());
        std::vector<bool> heard;
        FirebaseHandler::SaveDatabaseRawByPath(
            k.path, k.json, [&](const Platform::Backend::WriteResult& r) { heard.push_back(r.succeeded); });
        // Holds for the root and the empty text too: though refused, they must not run the
        // callback from inside the call.
        EXPECT_TRUE(heard.empty()) << "answers come on the main loop";
        // Runs for the whole time instead of stopping at the first answer, so a second one would
        // also land in `heard`.
        world.RunFor(k.limit);
        // Compares the whole list, so no answer, two answers and the wrong outcome all fail here.
        EXPECT_EQ(heard, std::vector<bool>{k.succeeded});
        db().Controls().Clear();
        // Uses up the errors that the case logged, whatever their text, so they do not carry over
        // into the next one.
        Engine::ConsumeLoggedMatching(Engine::LogLevel::Error, ".*");
    }
}

TEST_F(FirebaseHandlerTest, BadPathsAndIdsAreRefused) {
    // The id is appended to the prefix, and an optional third part follows it: "ask/", "42" and
    // "/" give "ask/42/".
    EXPECT_EQ(FirebaseHandler::PathWithId("leaderboard/", "1234567890"),
              std::optional<std::string>("leaderboard/1234567890"));
    EXPECT_EQ(FirebaseHandler::PathWithId("ask/", "42", "/"), std::optional<std::string>("ask/42/"));
    // An id becomes a single key of the path. A slash would make it reach another node, and the
    // database does not allow . # $ [ ] or control characters in keys. An empty id would leave
    // just the parent path.
    for (const char* id : {"", "1/../x", "a.b", "..", "a#b", "$a", "a[0]", "b]", "x/y", "tab\there"}) {
        // Cleared for each id, so the refusal found below belongs to this one.
        Engine::LogSink::ClearRecords();
        EXPECT_EQ(FirebaseHandler::PathWithId("leaderboard/", id), std::nullopt) << id;
        world.ExpectLogged(Engine::LogLevel::Error, "Refused a cloud path");
    }

    // This record is the witness: it must still be there after the writes and the delete aimed at
    // the root.
    Store("NEW/DATA/u1", R"({"ID":"keep"})");
    EXPECT_EQ(Read("NEW//DATA")->read.outcome, ReadOutcome::Failed);
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"NEW//DATA\" refused: bad path");
    EXPECT_EQ(Read("a.b")->read.outcome, ReadOutcome::Failed);
    world.ExpectLogged(Engine::LogLevel::Error, "Cloud read of \"a.b\" refused: bad path");
    // The root holds every player's data; no write or delete may address it.
    FirebaseHandler::SaveDatabaseRawByPath("", R"({"x":1})");
    // A lone slash also addresses the root, so it has to be refused like the empty path.
    FirebaseHandler::SaveDatabaseRawByPath("/", R"({"x":1})");
    FirebaseHandler::DeleteChild("");
    world.Steps(3);
    EXPECT_EQ(Stored("NEW/DATA/u1"), std::optional<std::string>(R"({"ID":"keep"})"));
    for (const char* refused :
         {"Cloud write to \"\" refused", "Cloud write to \"/\" refused", "Cloud delete of \"\" refused"})
        world.ExpectLogged(Engine::LogLevel::Error, refused);
}

// Does without the fixture, whose constructor would wake a handler, and sets up a world and
// backend of its own.
TEST(FirebaseHandlerBeforeWake, RecordWritesAreDroppedAndReadsFail) {
    Engine::TestWorld world;
    Platform::Backend::Configure(CloudSettings(world.dataDir() / "cloud", world.dataDir() / "install"));
    FirebaseHandler::SaveDatabaseObjectByPath("NEW/HASH/u1", HashObject{"a", "b"});
    std::optional<ValueRead> got;
    FirebaseHandler::GetValueFromFirebaseByPath("NEW/HASH/u1", [&](const ValueRead& r) { got = r; });
    // A read that is made too early still answers through its callback, so the caller does not
    // wait for ever.
    ASSERT_TRUE(world.RunUntil([&] { return got.has_value(); }, 1));
    EXPECT_EQ(got->outcome, ReadOutcome::Failed);
    world.ExpectLogged(Engine::LogLevel::Error, "the cloud database is not open yet");

    auto* go = Engine::GameObject::Create("Firebase");
    go->AddComponent<FirebaseHandler>();
    // Emptied so that RunUntil() waits for the new answer and does not stop at the old one.
    got.reset();
    FirebaseHandler::GetValueFromFirebaseByPath("NEW/HASH/u1", [&](const ValueRead& r) { got = r; });
    ASSERT_TRUE(world.RunUntil([&] { return got.has_value(); }, 1));
    // The same path is read again once the handler is awake. Finding it empty shows that the early
    // write was not kept back and sent later.
    EXPECT_EQ(got->outcome, ReadOutcome::Empty) << "the early record write was dropped";
}

TEST_F(FirebaseHandlerTest, RequestLifeListenersKeepTheirOwnActions) {
    int askA = 0, askB = 0;
    FirebaseHandler::HandleRequestLifeChangeWithPath("ask/111/", [&] { ++askA; });
    FirebaseHandler::HandleRequestLifeChangeWithPath("ask/222/", [&] { ++askB; });
    world.Steps(3);
    EXPECT_EQ(askA, 1) << "a listener hears the node once when attached";
    EXPECT_EQ(askB, 1);

    Store("ask/111/friend1", R"({"fbId":"friend1","timeRequestTicks":1,"receive":false})");
    world.Steps(3);
    // The listener sits on ask/111/ and the write went to a child of it, so changes below the path
    // count too: one run from attaching, one from this write.
    EXPECT_EQ(askA, 2);
    EXPECT_EQ(askB, 1) << "the other path's action is not run";

    // A change made by another install on the same cloud.
    auto other = std::make_unique<Platform::Backend::LocalBackend>(
        CloudSettings(world.dataDir() / "cloud", world.dataDir() / "installB"));
    // The second backend shares the cloud folder but has its own install folder, so its write
    // reaches this world only through the cloud.
    bool written = false;
    other->Database().SetRawJson("ask/222/friend2", R"({"fbId":"friend2"})", [&](auto&) { written = true; });
    // Waits for both: the write being confirmed to the other install, and this install noticing
    // the change and running the action for ask/222/.
    ASSERT_TRUE(world.RunUntil([&] { return written && askB == 2; }, 2));
    EXPECT_EQ(askA, 2);

    FirebaseHandler::RemoveHandleRequestLifeCallback("ask/111/");
    // Both counts matter: here the handler has forgotten the path, and at the end the database
    // must have let go of its listener as well, leaving the one for ask/222/.
    EXPECT_EQ(FirebaseHandler::RequestLifeListenerCount(), 1u);
    Store("ask/111/friend3", R"({"fbId":"friend3"})");
    world.Steps(3);
    EXPECT_EQ(askA, 2);
    EXPECT_EQ(db().ListenerCount(), 1u);
}

// Runs only as the child of the test below: writes a life request through the game's handler into the cloud
// folder it is given, then exits.
TEST(FirebaseHandlerChildProcess, WritesALifeRequest) {
    // The parent test sets this variable. In an ordinary run it is absent and the test skips
    // itself.
    const char* cloud = std::getenv("PANTERRA_FIREBASE_CHILD_CLOUD");
    if (!cloud) GTEST_SKIP() << "runs as a child process only";
    Engine::TestWorld world;
    // The cloud folder is the parent's, while the install folder belongs to this process.
    Platform::Backend::Configure(CloudSettings(cloud, world.dataDir() / "child"));
    Engine::GameObject::Create("Firebase")->AddComponent<FirebaseHandler>();
    FirebaseHandler::SaveDatabaseObjectByPath("ask/333/child", Panterra::UserData::UserAskLifeData{"child", 5, false});
    // Waits for the backend's worker, so that the process does not exit with the write still under
    // way.
    ASSERT_TRUE(Platform::Backend::LocalInstance()->WaitForWorker());
    world.Steps(2);
}

TEST_F(FirebaseHandlerTest, AChangeMadeByAnotherProcessRunsTheAction) {
    int runs = 0;
    FirebaseHandler::HandleRequestLifeChangeWithPath("ask/333/", [&] { ++runs; });
    world.Steps(3);
    // The run from attaching is taken as the base before the child starts, so the second run can
    // be put down to the child's write.
    ASSERT_EQ(runs, 1);

    // The first argument has to match the suite and test name of the child above. If either is
    // renamed, this must follow.
    auto child =
        Engine::TestChildProcess::Spawn("FirebaseHandlerChildProcess.WritesALifeRequest",
                                        {"PANTERRA_FIREBASE_CHILD_CLOUD=" + (world.dataDir() / "cloud").string()});
    ASSERT_TRUE(child.Started());
    int status = 0;
    // No frames are stepped during this wait, so the action can run only in the RunUntil() below.
    ASSERT_TRUE(child.Wait(status));
    // The exit code has a meaning only after a normal exit, so that is asked first. A skipped test
    // also exits with 0, which is why the stored record is checked at the end too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    ASSERT_TRUE(world.RunUntil([&] { return runs == 2; }, 2));
    // The child's three values, "child", 5 and false, come back as fbId, timeRequestTicks and
    // receive.
    EXPECT_EQ(Stored("ask/333/child"),
              std::optional<std::string>(R"({"fbId":"child","timeRequestTicks":5,"receive":false})"));
}

}  // namespace
}  // namespace FirebaseTesting

namespace FirebaseTesting {
namespace {

// Uses the base fixture directly, since the storage controller starts without a woken
// FirebaseHandler.
TEST_F(BackendWorld, StorageControllerStartsAfterTheDependencyCheck) {
    auto* ok = Engine::GameObject::Create("Storage")->AddComponent<FirebaseStorageController>();
    ok->Init();
    EXPECT_FALSE(ok->IsInited()) << "the check answers on a later frame";
    ASSERT_TRUE(world.RunUntil([&] { return ok->IsInited(); }, 1));
    // The controller must point at the backend's own storage service and not at a second one.
    EXPECT_EQ(ok->storage, &Platform::Backend::Instance().Storage());
    EXPECT_EQ(ok->dependencyStatus, Panterra::DataHelper::DependencyStatus::Available);
    // The first controller is gone before the answer is changed, so the second start is seen on
    // its own.
    Engine::Destroy(&ok->gameObject());
    world.Step();

    // Set before Init(), which starts the check that reads this answer.
    Panterra::DataHelper::BackendDependencies::SetAnswer(Panterra::DataHelper::DependencyStatus::UnavailableMissing);
    auto* missing = Engine::GameObject::Create("Storage")->AddComponent<FirebaseStorageController>();
    missing->Init();
    // The first start needed a later frame to finish, so three frames are stepped before
    // concluding that this one stays unstarted.
    world.Steps(3);
    EXPECT_FALSE(missing->IsInited());
    EXPECT_EQ(missing->storage, nullptr);
    world.ExpectLogged(Engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing");
}

}  // namespace
}  // namespace FirebaseTesting
