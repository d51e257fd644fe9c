/*
 * Checks two protections of stored data: the account database and the session file may be opened
 * by their owner only, and a value nested too deep is turned away before anything is written. Both
 * run on the backend fixture, the first by asking the file system for permission bits.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/platform/backend/BackendFixture.h"

namespace {

using namespace Platform::Backend;
using BackendTesting::BackendFixture;
class PrivateFiles : public BackendFixture {};

unsigned ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    // A failed stat gives 0xFFFF, which no masked mode can equal, so a missing file fails the
    // comparison.
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0xFFFFu;
}

// Password hashes, salts and who is signed in are for the user's eyes only.
TEST_F(PrivateFiles, TheAccountDatabaseAndTheSessionAreTheUsersAlone) {
    auto created =
        AwaitAuth([&](IAuth::Done d) { auth().CreateUserWithEmailAndPassword("a@example.test", "secret-pw", d); });
    ASSERT_TRUE(created.succeeded) << created.error;
    // Lets the worker finish before the modes are read.
    ASSERT_TRUE(backend->WaitForWorker(std::chrono::milliseconds(2000)));
    const auto db = settings.DatabaseFile();
    EXPECT_EQ(ModeOf(db), 0600u);
    EXPECT_EQ(ModeOf(db.parent_path()), 0700u);
    for (const char* companion : {"-wal", "-shm"}) {
        // SQLite keeps these files beside a database in write-ahead mode, but not at all times, so
        // only those present are checked.
        if (std::filesystem::exists(db.string() + companion)) {
            EXPECT_EQ(ModeOf(db.string() + companion), 0600u) << companion;
        }
    }
    EXPECT_EQ(ModeOf(auth().SessionFile()), 0600u);
}

TEST_F(PrivateFiles, AValueNestedTooDeepIsRefusedAndWritesNothing) {
    // Correctly paired brackets, 200000 levels deep: only the depth is wrong. A reader recursing
    // once per level could exhaust the stack.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    auto r = Write("NEW/DATA/u1", deep);
    EXPECT_FALSE(r.succeeded);
    EXPECT_NE(r.error.find("nested deeper than"), std::string::npos) << r.error;
    world.ExpectLogged(Engine::LogLevel::Error, "refused: the value: not read: nested deeper than");
    EXPECT_FALSE(Read("NEW/DATA/u1").exists);
}

}  // namespace
