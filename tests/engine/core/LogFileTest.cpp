/*
 * Drives the log's file output through two awkward cases: a path that cannot be opened and a file
 * that outgrows its size limit. The sink's settings are static, so each test points it at a path
 * under its own TestWorld's data folder and sets an empty path again before it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

TEST(LogFile, AFileThatCannotBeOpenedIsSaidOnceOnStderr) {
    TestWorld world;
    const fs::path dir = world.dataDir() / "panterra.log";
    fs::create_directory(dir);  // a folder where the file must go
    testing::internal::CaptureStderr();
    LogSink::SetFile(dir.string());
    LogError("still logged");
    LogError("and again");
    const std::string err = testing::internal::GetCapturedStderr();
    LogSink::SetFile("");
    std::size_t said = 0;
    // Stepping one past each hit counts every occurrence, so a message repeated for the second
    // LogError would give 2.
    for (auto at = err.find("cannot be opened"); at != std::string::npos; at = err.find("cannot be opened", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << err;
    EXPECT_NE(err.find(dir.string()), std::string::npos) << err;
    world.ExpectLogged(LogLevel::Error, "still logged");
    world.ExpectLogged(LogLevel::Error, "and again");
}

TEST(LogFile, RotatesAtItsSizeKeepingOnePreviousFile) {
    TestWorld world;
    const fs::path file = world.dataDir() / "panterra.log";
    EXPECT_EQ(LogSink::kRotateBytes, 5u * 1024 * 1024);
    LogSink::SetRotateBytes(1000);
    LogSink::SetEcho(false, false);
    LogSink::SetFile(file.string());
    const std::string line(99, 'a');  // 100 bytes with its newline
    for (int i = 0; i < 25; ++i) Log(line);
    Log("last");
    LogSink::SetFile("");
    LogSink::SetEcho(true, true);
    // Ten lines fill 1000 bytes, so 25 lines rotate twice and leave five; the second rotation
    // replaces the first ".1", and the earliest ten lines are gone.
    EXPECT_TRUE(fs::exists(file.string() + ".1"));
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
    EXPECT_EQ(fs::file_size(file.string() + ".1"), 1000u);
    auto text = Assets::ReadFile(file);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, line + "\n" + line + "\n" + line + "\n" + line + "\n" + line + "\nlast\n");
}

}  // namespace
