// A save in progress killed outright: the database must still hold a whole document, the last one that was
// committed or the one being written, never a torn or an empty one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "data/userdata/UserDataController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestChildProcess.h"
#include "engine/testing/TestWorld.h"
#include "tests/data/userdata/FullPlayer.h"

namespace StoreTesting {
namespace {

namespace fs = std::filesystem;

using Panterra::UserData::MainPlayerData;

// The parent hands the install folder and the number of the pipe's writing end to the child in the
// first two variables. The child test skips itself unless both are set, so a plain run of the
// whole suite does not start a long row of saves.
constexpr const char* kDirEnv = "PANTERRA_STORE_CHILD_DIR";
constexpr const char* kFdEnv = "PANTERRA_STORE_CHILD_FD";
constexpr const char* kSeedEnv = "PANTERRA_STORE_DURABILITY_SEED";
constexpr const char* kPlayerId = "vx_durable";
constexpr int kChildSaveLimit = 20000;  // a child whose parent is gone still ends

// A write to the pipe may take only part of the line or be interrupted by a signal, so the loop
// carries on from p until left reaches zero.
void WriteLine(int fd, const std::string& line) {
    std::string out = line + "\n";
    const char* p = out.data();
    std::size_t left = out.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::_Exit(3);  // the parent has gone
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Runs only as the child of the test below: saves the player again and again through the game's save,
// reporting each save that has returned (so is committed) to the parent, until it is killed.
TEST(StoreDurabilityChild, SavesUntilKilled) {
    const char* dir = std::getenv(kDirEnv);
    const char* fdText = std::getenv(kFdEnv);
    if (!dir || !fdText) GTEST_SKIP() << "runs as a child process only";
    const int fd = std::atoi(fdText);
    Engine::TestWorld world;
    // SIGKILL runs no destructors, so the child cannot remove its own world's folder. It reports
    // the path before any save, because the parent looks for this line only while it counts saves.
    WriteLine(fd, "dir " + world.dataDir().string());
    // The data path must move to the shared install folder before InitDB, so that each round's
    // child opens the store the previous one left.
    ASSERT_TRUE(Engine::Application::SetPersistentDataPath(dir));
    auto* controller = Engine::GameObject::Create("UserData")->AddComponent<UserDataController>();
    controller->InitDB();

    std::int64_t n = 0;
    // Numbering continues from the stored stamp: after a row stamped 7 the first save here is 8,
    // which is what the parent expects. With no row, n stays 0 and the first save is 1.
    if (controller->ExistUser(kPlayerId)) {
        auto stored = controller->GetUserLocal(kPlayerId);
        n = StampOf(stored);
        ASSERT_GE(n, 0) << "the stored document is not one whole save";
        MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(std::move(stored));
    } else {
        MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(FullPlayer(kPlayerId));
    }
    for (int i = 0; i < kChildSaveLimit; ++i) {
        ++n;
        StampPlayer(*MainPlayerData::currentPlayer, n);
        ASSERT_TRUE(controller->SaveCurrentPlayer(true, false));
        // Reported only after the save has returned. A kill between the return and this line
        // leaves n stored but unreported, which is why the parent also accepts one more than the
        // last number it heard.
        WriteLine(fd, "saved " + std::to_string(n));
    }
}

// Reads the child's lines.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // False at the end of the stream.
    bool Next(std::string& line) {
        // One read may bring several lines or end in the middle of one, so lines already in
        // buffer_ are served before reading again, and the rest waits for the next call. Text
        // without its newline at the end of the stream is dropped: "saved 1" cut from "saved 12"
        // is not taken for save 1.
        for (;;) {
            auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            char chunk[4096];
            ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    // Borrowed: the test closes it once the last line has been read.
    int fd_;
    std::string buffer_;
};

struct Child {
    Engine::TestChildProcess process;
    int readFd = -1;
};

Child SpawnSaver(const fs::path& dir) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // The child gets the writing end under the same descriptor number, so that end is left without
    // the close-on-exec flag that the reading end has.
    std::vector<std::string> env = {std::string(kDirEnv) + "=" + dir.string(),
                                    std::string(kFdEnv) + "=" + std::to_string(fds[1])};
    Child child;
    child.process = Engine::TestChildProcess::Spawn("StoreDurabilityChild.SavesUntilKilled", env, true);
    ::close(fds[1]);
    // The parent has closed its own writing end by now. If it kept one, the stream would not end
    // at the child's death and the read after the kill would block.
    child.readFd = fds[0];
    return child;
}

TEST(StoreDurability, AKilledSaveLeavesTheLastCommittedDocumentOrTheNextOne) {
    Engine::TestWorld world;
    const char* seedText = std::getenv(kSeedEnv);
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20260302u;
    std::mt19937 rng(seed);
    const fs::path dir = world.dataDir() / "install";
    constexpr int kRounds = 16;

    std::int64_t lastCommitted = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        // At least one save is reported before the kill, so the checks below can demand a stored
        // row, a log entry and a preferences file even in the first round.
        const int killAfter = std::uniform_int_distribution<int>(1, 25)(rng);
        const int spin = std::uniform_int_distribution<int>(0, 400000)(rng);

        Child child = SpawnSaver(dir);
        ASSERT_TRUE(child.process.Started());
        LineReader lines(child.readFd);
        std::string line, childDir;
        int saves = 0;
        while (saves < killAfter && lines.Next(line)) {
            if (line.rfind("dir ", 0) == 0) {
                childDir = line.substr(4);
            } else if (line.rfind("saved ", 0) == 0) {
                const std::int64_t n = std::stoll(line.substr(6));
                // A child that resumed from an older row, or from none, would show up here as a
                // gap or a repeat in the numbers.
                EXPECT_EQ(n, lastCommitted + 1) << "saves follow on from the stored document";
                lastCommitted = n;
                ++saves;
            }
        }
        // The loop also ends when the stream does, so a child that failed an assertion or exited
        // early is caught here instead of being taken for a killed one.
        ASSERT_EQ(saves, killAfter) << "the child stopped saving by itself";
        // A seeded stretch of work moves the kill to a different point of the save in progress.
        volatile unsigned sink = 0;
        // The volatile sink keeps this loop from being optimised away, which would remove the
        // delay.
        for (int i = 0; i < spin; ++i) sink = sink + static_cast<unsigned>(i);
        ::kill(child.process.Pid(), SIGKILL);
        int status = 0;
        ASSERT_TRUE(child.process.Wait(status));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        // Saves reported before the kill landed are committed too.
        while (lines.Next(line))
            if (line.rfind("saved ", 0) == 0) lastCommitted = std::stoll(line.substr(6));
        ::close(child.readFd);
        if (!childDir.empty()) {
            std::error_code ec;
            fs::remove_all(childDir, ec);
        }

        {
            // Opened only after the child has been waited for, so no other process is saving. The
            // block ends the store's life before the next child opens the same file.
            PlayerStore store{dir / PlayerStore::kFileName};
            auto row = store.SelectPlayer(kPlayerId);
            ASSERT_TRUE(row.has_value()) << "the player is gone";
            auto doc = MainPlayerData::parseFromJson(*row);
            ASSERT_TRUE(doc.has_value()) << "the stored document cannot be read";
            const std::int64_t stamp = StampOf(*doc);
            // If 12 was the last save reported, the row holds 12 when the kill came before the
            // commit of 13, and 13 when it came after. A torn document gives -1, which matches
            // neither.
            EXPECT_TRUE(stamp == lastCommitted || stamp == lastCommitted + 1)
                << "stored " << stamp << ", last committed " << lastCommitted;
            auto log = store.GetLastLog();
            ASSERT_TRUE(log.has_value());
            EXPECT_EQ(log->UserId(), kPlayerId);
            // The next child goes on from what is stored.
            lastCommitted = stamp;
        }
        auto prefs = Engine::Assets::ReadFile(dir / Engine::PlayerPrefs::kFileName);
        ASSERT_TRUE(prefs.has_value());
        // With exceptions turned off, a text that does not parse comes back as a discarded value,
        // so it fails the check below instead of throwing.
        auto parsed = Engine::Json::parse(*prefs, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "the preferences file is whole";
    }
}

}  // namespace
}  // namespace StoreTesting
