// Saves killed from inside: a forked copy of the game saves a few times and dies by SIGKILL at one point of
// a seeded save (just before the commit, just after it, or in the preferences flush before or after its
// rename), one test per point, so that they run side by side. The stored document must then be exactly the
// one the point implies, field for field with its map progress, and the preferences file whole, naming the
// same player and the hash of the last or the next save. Rounds follow on from what the previous one left,
// as restarts do.
//
// PANTERRA_KILL_SEED and PANTERRA_KILL_ROUNDS (the rounds of all four points together) replay or widen a run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "data/userdata/UserDataController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "tests/data/userdata/FullPlayer.h"

namespace StoreTesting {
namespace {

namespace fs = std::filesystem;
using Panterra::UserData::MainPlayerData;

constexpr const char* kPlayerId = "vx_killed";
// The plain build runs the thousand rounds in seconds; forking a sanitised process costs a third of a second,
// so the sanitised build runs the first rounds of the same seed.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr unsigned kDefaultRounds = 150;
#else
constexpr unsigned kDefaultRounds = 1000;
#endif

enum class Point { BeforeCommit, AfterCommit, PrefsWritten, PrefsRenamed };
const char* const kPointNames[] = {"before the commit", "after the commit",
                                   "in the preferences flush before its rename",
                                   "in the preferences flush after its rename"};

void Send(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::_Exit(3);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// "<tag> <n> <size>\n<bytes>" records.
void Record(int fd, const std::string& tag, std::int64_t n, const std::string& bytes) {
    Send(fd, tag + " " + std::to_string(n) + " " + std::to_string(bytes.size()) + "\n" + bytes);
}

// The forked copy: loads what is stored, saves `saves` times through the game's save and dies at `point` of
// the last one. It reports each document and hash before its commit.
[[noreturn]] void SaveAndDie(Engine::TestWorld& world, const fs::path& dir, int fd, unsigned round, int saves,
                             Point point) {
    world.Restart();
    Engine::Clock::Advance(10.0 * round);  // later runs save at later times, as they would
    Engine::Application::SetPersistentDataPath(dir);
    auto* controller = Engine::GameObject::Create("UserData")->AddComponent<UserDataController>();
    controller->InitDB();
    std::int64_t n = 0;
    if (controller->ExistUser(kPlayerId)) {
        auto stored = controller->GetUserLocal(kPlayerId);
        n = StampOf(stored);
        MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(std::move(stored));
    } else {
        MainPlayerData::currentPlayer = std::make_shared<MainPlayerData>(FullPlayer(kPlayerId));
    }
    int save = 0;
    auto dieAt = [&](Point p) {
        if (save == saves && p == point) ::raise(SIGKILL);
    };
    PlayerStore::SetCommitProbe([&](std::string_view stage) {
        if (stage == "before-commit") {
            Record(fd, "doc", n, MainPlayerData::currentPlayer->jsonRawCached);
            Record(fd, "hash", n, MainPlayerData::currentPlayer->cachedHash);
            dieAt(Point::BeforeCommit);
        } else {
            dieAt(Point::AfterCommit);
        }
    });
    const fs::path prefs = dir / Engine::PlayerPrefs::kFileName;
    Engine::Files::SetWriteProbe([&](const fs::path& target, std::string_view stage) {
        if (target != prefs) return;
        dieAt(stage == "written" ? Point::PrefsWritten : Point::PrefsRenamed);
    });
    for (save = 1; save <= saves; ++save) {
        ++n;
        StampPlayer(*MainPlayerData::currentPlayer, n);
        Engine::Clock::Advance(1);  // a new save time, so that each save has its own hash
        if (!controller->SaveCurrentPlayer(true, false)) std::_Exit(4);
    }
    std::_Exit(5);  // the kill point was never reached
}

struct Reports {
    std::map<std::int64_t, std::string> docs, hashes;
};

Reports ReadReports(int fd) {
    std::string all;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        all.append(chunk, static_cast<std::size_t>(n));
    }
    Reports r;
    std::size_t at = 0;
    while (at < all.size()) {
        auto nl = all.find('\n', at);
        if (nl == std::string::npos) break;
        char tag[8] = {};
        long long n = 0;
        unsigned long long size = 0;
        if (std::sscanf(all.substr(at, nl - at).c_str(), "%7s %lld %llu", tag, &n, &size) != 3) break;
        if (nl + 1 + size > all.size()) break;  // cut by the kill: not reported
        (std::string(tag) == "doc" ? r.docs : r.hashes)[n] = all.substr(nl + 1, size);
        at = nl + 1 + size;
    }
    return r;
}

std::optional<std::string> StoredRow(const fs::path& dir) {
    PlayerStore store{dir / PlayerStore::kFileName};
    return store.SelectPlayer(kPlayerId);
}

unsigned EnvNumber(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

struct StoreKillPoints : ::testing::TestWithParam<Point> {};

TEST_P(StoreKillPoints, AKillThereInASaveLeavesExactlyTheDocumentItImplies) {
    Engine::TestWorld world;
    const Point only = GetParam();
    const unsigned seed = EnvNumber("PANTERRA_KILL_SEED", 20260302u) + static_cast<unsigned>(only);
    const unsigned rounds = std::max(1u, EnvNumber("PANTERRA_KILL_ROUNDS", kDefaultRounds) / 4);
    std::mt19937 rng(seed);
    // A process kill loses nothing the kernel holds, so flushes to the disk are not what is tested: a
    // memory-backed folder, where there is one, keeps the thousand rounds fast.
    std::error_code ec;
    const fs::path memoryFolder = fs::path("/dev/shm") / ("panterra-kills-" + std::to_string(::getpid()));
    const bool inMemory = fs::is_directory("/dev/shm", ec) && fs::create_directory(memoryFolder, ec);
    const fs::path dir = (inMemory ? memoryFolder : world.dataDir()) / "install";
    struct Cleanup {
        fs::path folder;
        ~Cleanup() {
            std::error_code e;
            if (!folder.empty()) fs::remove_all(folder, e);
        }
    } cleanup{inMemory ? memoryFolder : fs::path()};
    std::optional<std::string> stored;  // what the last round left
    std::optional<std::string> storedHash;
    int perPoint[4] = {};

    for (unsigned round = 0; round < rounds; ++round) {
        const int saves = std::uniform_int_distribution<int>(1, 3)(rng);
        const Point point = only;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", killed " +
                     kPointNames[static_cast<int>(point)] + " of save " + std::to_string(saves));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SaveAndDie(world, dir, fds[1], round, saves, point);
        }
        ::close(fds[1]);
        Reports reports = ReadReports(fds[0]);
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the copy ended by itself (status " << status << ")";
        ++perPoint[static_cast<int>(point)];

        // The documents the copy saved, numbered by their stamp: its last one is the one killed.
        ASSERT_EQ(reports.docs.size(), static_cast<std::size_t>(saves));
        const std::int64_t killed = reports.docs.rbegin()->first;
        std::optional<std::string> before = saves > 1 ? std::optional(reports.docs[killed - 1]) : stored;
        const std::optional<std::string>& expected = point == Point::BeforeCommit ? before : reports.docs[killed];

        auto row = StoredRow(dir);
        ASSERT_EQ(row.has_value(), expected.has_value()) << "the player row is there or not as the point implies";
        if (row) {
            auto got = Engine::TryParseJson(*row, "stored");
            auto want = Engine::TryParseJson(*expected, "expected");
            ASSERT_TRUE(want.has_value());
            ASSERT_TRUE(got.has_value()) << "the stored document is no whole JSON text (" << row->size() << " of "
                                         << expected->size() << " bytes)";
            ASSERT_TRUE(*got == *want) << "the stored document is not the one " << kPointNames[static_cast<int>(point)]
                                       << " implies";
            auto doc = MainPlayerData::parseFromJson(*row);
            ASSERT_TRUE(doc.has_value());
            ASSERT_EQ(doc->UserProgressData()->countries.size(), 3u);
            for (auto& country : doc->UserProgressData()->countries) ASSERT_EQ(country.restaurants.size(), 4u);
            ASSERT_GE(StampOf(*doc), 1);
        }

        // The preferences: whole, naming the player, with the hash of the last save or the next.
        std::optional<std::string> hashBefore = saves > 1 ? std::optional(reports.hashes[killed - 1]) : storedHash;
        auto prefsText = Engine::Assets::ReadFile(dir / Engine::PlayerPrefs::kFileName);
        if (prefsText) {
            auto prefs = Engine::ParseJson(*prefsText, "prefs");
            ASSERT_TRUE(prefs.is_object());
            ASSERT_EQ(prefs.value(UserDataController::kActiveUserIdKey, std::string()), kPlayerId);
            const std::string hash = prefs.value(UserDataController::HashUserDataKey(kPlayerId), std::string());
            ASSERT_TRUE(hash == reports.hashes[killed] || (hashBefore && hash == *hashBefore)) << hash;
            storedHash = hash;
        } else {
            ASSERT_FALSE(hashBefore.has_value()) << "the preferences file is gone";
        }
        stored = row;
        if (HasFatalFailure()) return;
    }
    std::printf(
        "[ KILLS    ] seed %u: %u rounds; %d before the commit, %d after it, %d and %d in the preferences flush\n",
        seed, rounds, perPoint[0], perPoint[1], perPoint[2], perPoint[3]);
    EXPECT_EQ(perPoint[static_cast<int>(only)], static_cast<int>(rounds)) << "every round is killed there";
}

std::string PointTestName(const ::testing::TestParamInfo<Point>& info) {
    static const char* const names[] = {"BeforeTheCommit", "AfterTheCommit", "BeforeThePrefsRename",
                                        "AfterThePrefsRename"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EachPoint, StoreKillPoints,
                         ::testing::Values(Point::BeforeCommit, Point::AfterCommit, Point::PrefsWritten,
                                           Point::PrefsRenamed),
                         PointTestName);

}  // namespace
}  // namespace StoreTesting
