/*
 * Checks how the process-wide backend is chosen and where it keeps its data: default folders, a
 * fresh start in each test world, configured folders, and a replacement installed from outside.
 * The last test gives a backend a cloud folder it cannot use and expects failures that are
 * reported to the caller and to the log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include "BackendFixture.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"

namespace BackendTesting {
namespace {

// Resolved fills in only what was left empty, here both folders, from the application's data path.
TEST(BackendSettings, EmptyFoldersDefaultUnderTheDataFolder) {
    Engine::TestWorld world;
    auto r = BackendSettings{}.Resolved();
    EXPECT_EQ(r.cloudDir, std::filesystem::path(Engine::Application::persistentDataPath()) / "cloud");
    EXPECT_EQ(r.installDir, std::filesystem::path(Engine::Application::persistentDataPath()) / "backend");
}

TEST(BackendInstance, IsLocalByDefaultAndFreshInEveryTestWorld) {
    LocalBackend* first = nullptr;
    {
        // The inner scope ends this world before the next begins, which is what makes the later
        // read of "k" a test of leftovers.
        Engine::TestWorld world;
        first = LocalInstance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(&Instance(), first);
        EXPECT_EQ(first->settings().cloudDir, world.dataDir() / "cloud");
        std::optional<WriteResult> w;
        Instance().Database().SetRawJson("k", "1", [&](const WriteResult& r) { w = r; });
        ASSERT_TRUE(world.RunUntil([&] { return w.has_value(); }));
        EXPECT_TRUE(w->succeeded);
    }
    Engine::TestWorld world;
    std::optional<ReadResult> r;
    Instance().Database().GetValueOnce("k", [&](const ReadResult& x) { r = x; });
    ASSERT_TRUE(world.RunUntil([&] { return r.has_value(); }));
    EXPECT_FALSE(r->exists);  // nothing of the last world is left
}

TEST(BackendInstance, ConfigureAndInstall) {
    Engine::TestWorld world;
    BackendSettings s;
    s.cloudDir = world.dataDir() / "shared-cloud";
    Configure(s);
    EXPECT_EQ(LocalInstance()->settings().cloudDir, s.cloudDir);

    // Two installs on one cloud folder: the process-wide one and a second made beside it.
    LocalBackend other(LocalInstance()->settings().OtherInstall(world.dataDir() / "other-install"));
    EXPECT_EQ(other.settings().cloudDir, s.cloudDir);
    EXPECT_NE(other.settings().installDir, LocalInstance()->settings().installDir);

    // The test compares addresses only, so a call to one of these services would be a mistake and
    // throws.
    struct Fake : BackendServices {
        IRealtimeDatabase& Database() override { throw std::logic_error("unused"); }
        IAuth& Auth() override { throw std::logic_error("unused"); }
        IStorage& Storage() override { throw std::logic_error("unused"); }
    };
    auto fake = std::make_unique<Fake>();
    // Taken before the move, which leaves fake empty.
    auto* raw = fake.get();
    Install(std::move(fake));
    EXPECT_EQ(&Instance(), raw);
    // The installed services are not a LocalBackend, so there is no local instance to return.
    EXPECT_EQ(LocalInstance(), nullptr);
}

TEST(BackendInstance, AnUnusableCloudFolderIsAReportedFailure) {
    Engine::TestWorld world;
    // A plain file stands where the folder should be, so the folder cannot be created. The
    // temporary stream closes at the end of the statement, before the backend looks.
    std::ofstream(world.dataDir() / "not-a-folder") << "x";
    BackendSettings s;
    s.cloudDir = world.dataDir() / "not-a-folder";
    LocalBackend b(s);
    std::optional<ReadResult> r;
    b.Database().GetValueOnce("a", [&](const ReadResult& x) { r = x; });
    ASSERT_TRUE(world.RunUntil([&] { return r.has_value(); }));
    EXPECT_FALSE(r->succeeded);
    EXPECT_FALSE(r->error.empty());
    world.ExpectLogged(Engine::LogLevel::Error, "local backend");
    world.ExpectLogged(Engine::LogLevel::Error, "local backend");  // the session restore meets it too
    EXPECT_TRUE(b.Auth().IsReady());                               // the session restore gave up, it did not hang
}

}  // namespace
}  // namespace BackendTesting
