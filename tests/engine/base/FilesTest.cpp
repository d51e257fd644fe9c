/*
 * Exercises the file layer on a real disk inside the test world's data folder: atomic replacement,
 * setting damaged files aside, clearing leftovers of ended processes, locks, and refusal to write
 * through links. An atomic write goes to a temporary with ".tmp-" in its name and is then renamed
 * over the target, so the tests look at both the final content and what is left in the folder.
 * Failures come back as false, -1 or an empty optional, often with a reason in a string, and the
 * tests check that the old content survived.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

// A missing file reads as a marker text, so a comparison fails with a clear message instead of
// dereferencing an empty optional.
std::string Read(const fs::path& p) {
    auto t = Assets::ReadFile(p);
    return t ? *t : std::string("<missing>");
}

// Looks at the folder's own entries and does not go into subfolders.
int Temporaries(const fs::path& folder) {
    int n = 0;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
    return n;
}

TEST(Files, WritesReplaceWholeAndKeepTheirMode) {
    TestWorld world;
    // Neither parent folder exists yet; the first write has to make them.
    const fs::path file = world.dataDir() / "deep" / "folder" / "secret";
    for (auto durability : {Files::Durability::Durable, Files::Durability::ProcessCrash}) {
        ASSERT_TRUE(Files::WriteAtomic(file, "first", Files::kPrivate, durability));
        ASSERT_TRUE(Files::WriteAtomic(file, "second", Files::kPrivate, durability));
        EXPECT_EQ(Read(file), "second");
        // The mask drops the file-type bits and leaves the permissions; 0600 is read and write for
        // the owner alone.
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "a private file stays private when replaced";
    }
    EXPECT_EQ(Temporaries(file.parent_path()), 0);
}

TEST(Files, AFailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    TestWorld world;
    // A folder where the file must go: the rename cannot replace it.
    const fs::path target = world.dataDir() / "taken";
    // By the time the rename fails the temporary has been written, so this checks the clean-up as
    // well as the untouched target.
    fs::create_directory(target);
    std::ofstream(target / "inside") << "kept";
    std::string why;
    EXPECT_FALSE(Files::WriteAtomic(target, "new", Files::kShared, Files::Durability::Durable, &why));
    EXPECT_NE(why.find("cannot rename"), std::string::npos) << why;
    EXPECT_EQ(Read(target / "inside"), "kept");
    EXPECT_EQ(Temporaries(world.dataDir()), 0);
    // A path beneath a regular file cannot be made at all.
    std::ofstream(world.dataDir() / "plain") << "plain";
    EXPECT_FALSE(
        Files::WriteAtomic(world.dataDir() / "plain" / "x", "new", Files::kShared, Files::Durability::Durable, &why));
    EXPECT_EQ(Read(world.dataDir() / "plain"), "plain");
}

TEST(Files, SettingAsideTwiceKeepsBothCopiesAndTheirCompanions) {
    TestWorld world;
    const fs::path db = world.dataDir() / "store.sqlite";
    std::ofstream(db) << "one";
    std::ofstream(db.string() + "-wal") << "one-wal";
    // The "-shm" companion does not exist, and the second round has no companion at all; a missing
    // one does not make the move fail. The number at the end keeps the second copy from replacing
    // the first.
    auto first = Files::SetAside(db, "is damaged", {"-wal", "-shm"});
    std::ofstream(db) << "two";
    auto second = Files::SetAside(db, "is damaged", {"-wal", "-shm"});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "store.sqlite.damaged-1");
    EXPECT_EQ(second->filename(), "store.sqlite.damaged-2");
    EXPECT_EQ(Read(*first), "one");
    EXPECT_EQ(Read(first->string() + "-wal"), "one-wal");
    EXPECT_EQ(Read(*second), "two");
    EXPECT_FALSE(fs::exists(db));
    world.ExpectLogged(LogLevel::Error, "store.sqlite.damaged-1");
    world.ExpectLogged(LogLevel::Error, "store.sqlite.damaged-2");
    // Nothing to move: said, and none.
    EXPECT_FALSE(Files::SetAside(db, "is damaged").has_value());
    world.ExpectLogged(LogLevel::Error, "could not be set aside");
}

TEST(Files, TemporariesOfDeadRunsAreClearedAndLiveOnesKept) {
    TestWorld world;
    // Gives the ID of a process that has surely ended. The child leaves by _Exit so that it runs
    // none of the test program's exit handlers, and the wait reaps it, since an unreaped child's
    // ID would still count as in use.
    const pid_t dead = ::fork();
    if (dead == 0) std::_Exit(0);
    ::waitpid(dead, nullptr, 0);
    const fs::path dir = world.dataDir();
    fs::create_directories(dir / "sub");
    const std::string deadTemp = "prefs.json.tmp-" + std::to_string(dead) + "-3";
    const std::string liveTemp = "prefs.json.tmp-" + std::to_string(::getpid()) + "-1";
    // Two names carry the dead process's ID, one of them in a subfolder and without a trailing
    // number, and both must go. The live process's temporary, the name with no ID and the ordinary
    // file stay.
    for (const fs::path& p : {dir / deadTemp, dir / "sub" / ("device_id.tmp-" + std::to_string(dead)), dir / liveTemp,
                              dir / "notes.tmp-x", dir / "prefs.json"})
        std::ofstream(p) << "x";
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir), 2);
    EXPECT_FALSE(fs::exists(dir / deadTemp));
    EXPECT_TRUE(fs::exists(dir / liveTemp));
    EXPECT_TRUE(fs::exists(dir / "notes.tmp-x"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
}

}  // namespace

TEST(Files, ALockHeldIsRefusedToASecondTakerUntilItIsReleasedAndNeverTakenThroughALink) {
    TestWorld world;
    const fs::path file = world.dataDir() / "game.lock";
    // Starts as true so that the first Take has to clear it.
    bool busy = true;
    auto first = Files::FileLock::Take(file, &busy);
    ASSERT_TRUE(first.held());
    EXPECT_FALSE(busy);
    std::string why;
    // Both takers are in one process, so the lock must keep apart two takes and not just two
    // processes. The busy flag tells a held lock from other failures.
    auto second = Files::FileLock::Take(file, &busy, &why);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(busy) << why;
    // Assigning an empty lock lets go of the held one.
    first = Files::FileLock{};
    EXPECT_TRUE(Files::FileLock::Take(file, &busy).held());

    const fs::path outside = world.dataDir() / "outside";
    std::ofstream(outside) << "keep";
    const fs::path link = world.dataDir() / "linked.lock";
    fs::create_symlink(outside, link);
    auto linked = Files::FileLock::Take(link, &busy, &why);
    EXPECT_FALSE(linked.held());
    EXPECT_FALSE(busy) << "a link is no lock held elsewhere";
    EXPECT_EQ(Read(outside), "keep");
}

TEST(Files, BelowAWriteRootNoWriterFollowsALinkAtAFileOrAFolder) {
    TestWorld world;  // its data folder is a write root
    // A sibling of the data folder, so it lies outside the write root and must be removed by the
    // test itself.
    const fs::path outside = world.dataDir().parent_path() / (world.dataDir().filename().string() + "-elsewhere");
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "keep";
    fs::create_symlink(outside, world.dataDir() / "linked");
    fs::create_symlink(outside / "victim", world.dataDir() / "file-link");
    std::string why;

    EXPECT_FALSE(Files::WriteAtomic(world.dataDir() / "linked" / "victim", "over", Files::kShared,
                                    Files::Durability::Durable, &why));
    EXPECT_NE(why.find("is a link where a folder belongs"), std::string::npos) << why;
    EXPECT_FALSE(Files::MakeFolders(world.dataDir() / "linked" / "deeper", &why));
    EXPECT_FALSE(fs::exists(outside / "deeper"));
    // Truncate is tried too because opening alone would empty the victim if the link were
    // followed; its content is read back after the loop.
    for (auto how : {Files::OpenMode::Append, Files::OpenMode::Truncate}) {
        EXPECT_EQ(Files::OpenForWriting(world.dataDir() / "file-link", how, Files::kShared, &why), -1);
        EXPECT_NE(why.find("is a link where a file belongs"), std::string::npos) << why;
        EXPECT_EQ(Files::OpenForWriting(world.dataDir() / "linked" / "victim", how, Files::kShared, &why), -1);
    }
    EXPECT_EQ(Read(outside / "victim"), "keep");

    // Real folders are made as before, and the root itself may be reached through a link.
    const int fd = Files::OpenForWriting(world.dataDir() / "a" / "b" / "log.txt", Files::OpenMode::Append);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Links are refused below a root, not on the way to it: the root is registered by its linked
    // path, and the file turns up in the real data folder.
    fs::create_symlink(world.dataDir(), outside / "root-link");
    Files::AddWriteRoot(outside / "root-link");
    EXPECT_TRUE(Files::WriteAtomic(outside / "root-link" / "c" / "file", "x"));
    EXPECT_EQ(Read(world.dataDir() / "c" / "file"), "x");
    // Removes the link to the data folder without going through it.
    fs::remove_all(outside);
}
