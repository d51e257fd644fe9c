/*
 * Checks how a storage path turns into a download link or an error. Files are written straight
 * into the local service's root folder, while links are asked for through the backend and awaited.
 * The tests cover stored and absent files, paths that are refused, and scripted or offline
 * answers.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "BackendFixture.h"

namespace BackendTesting {
namespace {

class StorageTest : public BackendFixture {
protected:
    void Put(const std::string& rel, const std::string& bytes) {
        auto p = backend->LocalStorageService().Root() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // An answer that never arrives fails the test here and yields an empty result, so callers can
    // read its fields without a check.
    UrlResult Url(const std::string& path) {
        auto r = Await<UrlResult>([&](auto cb) { backend->Storage().GetDownloadUrl(path, cb); });
        EXPECT_TRUE(r);
        return r.value_or(UrlResult{});
    }
};

TEST_F(StorageTest, GivesFileLinksForStoredFilesOnly) {
    Put("bundles/New York/v3.bundle", "data");
    auto ok = Url("bundles/New York/v3.bundle");
    ASSERT_TRUE(ok.succeeded) << ok.error;
    auto expected =
        std::filesystem::weakly_canonical(backend->LocalStorageService().Root() / "bundles/New York/v3.bundle");
    EXPECT_EQ(
        ok.url, "file://" + [&] {
            std::string s = expected.generic_string();
            auto at = s.find(' ');
            return s.replace(at, 1, "%20");
        }());
    auto missing = Url("bundles/none.bundle");
    EXPECT_FALSE(missing.succeeded);
    EXPECT_NE(missing.error.find("no stored file"), std::string::npos);
    EXPECT_FALSE(Url("bundles").succeeded);  // a folder is no file
}

TEST_F(StorageTest, PathsCannotLeaveTheStorageFolder) {
    Put("inside.txt", "x");
    // The file really exists outside the root, so a refusal is due to the path and not to an
    // absent file. The link below makes it reachable by a path with no dots in it.
    std::ofstream(world.dataDir() / "secret.txt") << "outside";
    std::filesystem::create_directories(backend->LocalStorageService().Root());
    std::filesystem::create_symlink(world.dataDir(), backend->LocalStorageService().Root() / "link");
    for (const char* bad : {"../secret.txt", "a/../../secret.txt", "/etc/passwd", "", "a//b", "./inside.txt",
                            "link/secret.txt", "a\\..\\secret.txt"}) {
        auto r = Url(bad);
        EXPECT_FALSE(r.succeeded) << bad;
        EXPECT_TRUE(r.url.empty()) << bad;
        world.ExpectLogged(Engine::LogLevel::Error, std::string("bad storage path \"") + bad + "\"");
    }
    EXPECT_TRUE(Url("inside.txt").succeeded);
}

TEST_F(StorageTest, ControlsApply) {
    Put("f", "x");
    backend->LocalStorageService().Controls().Fail("quota");
    EXPECT_EQ(Url("f").error, "quota");
    // The scripted failure is cleared first, so the next error can only come from being offline.
    backend->LocalStorageService().Controls().Clear();
    backend->SetOffline(true);
    EXPECT_EQ(Url("f").error, ResponseControls::kOfflineError);
}

}  // namespace
}  // namespace BackendTesting
