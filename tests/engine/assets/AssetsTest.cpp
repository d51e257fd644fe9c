#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/testing/TestWorld.h"

namespace fs = std::filesystem;
using namespace Engine;

// The root is chosen when the class-wide state resets, as a fresh start of the game would.
TEST(AssetsRoot, ComesFromTheVariableThenFromBesideTheExecutable) {
    fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    ::setenv("PANTERRA_ASSETS", "/tmp/panterra-assets-elsewhere", 1);
    {
        TestWorld tw;
        EXPECT_EQ(Assets::Root(), fs::path("/tmp/panterra-assets-elsewhere"));
    }
    ::unsetenv("PANTERRA_ASSETS");
    TestWorld tw;
    EXPECT_EQ(Assets::Root(), exeDir / "assets");
    EXPECT_TRUE(Assets::Exists("scenes/boot.json"));
}
