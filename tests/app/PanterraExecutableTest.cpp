// The executable itself, run as a child process: its command line and its quit on a signal.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/testing/TestWorld.h"
#include "tests/app/PanterraRun.h"

namespace {
namespace fs = std::filesystem;
using PanterraRun::Lines;
using PanterraRun::Outcome;
using PanterraRun::ReadFile;
}  // namespace

// Looks for each option as a plain substring, so the order and wording of the help are free. The
// names are listed here by hand: a new option goes unchecked until it is added. Help is a success,
// so it ends with 0 and leaves the error output empty.
TEST(PanterraExecutable, HelpListsEveryOption) {
    Outcome o = PanterraRun::Run({"--help"});
    EXPECT_EQ(o.code, 0);
    for (const char* option : {"--headless", "--frames", "--data-dir", "--cloud-dir", "--level", "--seed", "--help"})
        EXPECT_NE(o.out.find(option), std::string::npos) << option << " in:\n" << o.out;
    EXPECT_EQ(o.err, "");
}

// Each case must end with code 2 and one error line, and must leave the fresh data folder unmade.
TEST(PanterraExecutable, ABadOptionIsOneLineAndCodeTwoBeforeAnythingIsWritten) {
    Engine::TestWorld world;
    // An ordinary file where a folder is wanted. It serves twice: as the data folder itself, and
    // as the parent of a cloud folder, which cannot be made under a file.
    const fs::path file = world.dataDir() / "a-file";
    std::ofstream(file) << "x";
    const std::string fresh = (world.dataDir() / "fresh").string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // `says` is the part of the message that must appear. "12x" starts with digits but must be
    // refused whole, while "-3" and "99999999999" (beyond a 32-bit int) are whole numbers and must
    // fail on their range instead.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames: 'abc' is not a whole number"},
        {{"--frames", "12x"}, "--frames: '12x' is not a whole number"},
        {{"--frames", "-3"}, "--frames: '-3' is out of range"},
        {{"--frames", "99999999999"}, "--frames: '99999999999' is out of range"},
        {{"--frames"}, "--frames"},
        {{"--windowed"}, "--windowed"},
        {{"--level", "DonutTruck"}, "--level"},
        {{"--level", "DonutTruck", "x"}, "--level: 'x' is not a level number"},
        {{"--level", "DonutTruck", "-1"}, "--level: '-1' is not a level number"},
        {{"--seed", "many"}, "--seed"},
        {{"--data-dir", file.string()}, "is a file, not a folder"},
        {{"--cloud-dir", (file / "cloud").string()}, "cannot be made"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The folder goes in front so that an option under test stays last: `--frames` without a
        // value must find nothing after it. The `--data-dir` case brings its own folder.
        if (c.args[0] != "--data-dir") args.insert(args.begin(), {"--data-dir", fresh});
        SCOPED_TRACE(args.back());
        Outcome o = PanterraRun::Run(args);
        EXPECT_EQ(o.code, 2);
        // rfind with position 0 matches at the start or not at all, so this is a starts-with test.
        EXPECT_EQ(o.err.rfind("panterra: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(Lines(o.err), 1) << o.err;
        EXPECT_FALSE(fs::exists(fresh)) << "written before the options were checked";
    }
}

// The signal is sent from the callback, once the child has announced its endless run on the error
// output, so it reaches a running game and not one still starting.
TEST(PanterraExecutable, SigtermEndsTheRunCleanlyAfterTheQuitEvent) {
    Engine::TestWorld world;
    const fs::path data = world.dataDir() / "install";
    Outcome o = PanterraRun::Run(
        {"--headless", "--data-dir", data.string(), "--cloud-dir", (world.dataDir() / "cloud").string()},
        "panterra: running headless until stopped", [](pid_t child) { ::kill(child, SIGTERM); });
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(PanterraRun::LinesStartingWith(o.err, "panterra: running headless until stopped (Ctrl+C").size(), 1u)
        << "a run that nothing ends says how to end it, once: " << o.err;
    const std::string log = ReadFile(data / "panterra.log");
    EXPECT_NE(log.find("panterra: SIGTERM received; quitting"), std::string::npos) << log;
    // Positions in the log stand for order in time: the signal is noted first, then the quit event
    // runs.
    EXPECT_LT(log.find("SIGTERM received"), log.find("panterra: the quit event ran")) << log;
    EXPECT_NE(log.find(" frames (headless)"), std::string::npos) << log;

    // A counted run ends by itself the same way.
    Outcome counted = PanterraRun::Run({"--headless", "--frames", "3", "--data-dir", data.string()});
    EXPECT_EQ(counted.code, 0) << counted.err;
    EXPECT_NE(ReadFile(data / "panterra.log").find("panterra: ran 3 frames (headless)"), std::string::npos);
}

// The second game is run to its end inside the first one's callback, so the first is alive for the
// whole of it and is stopped only afterwards.
TEST(PanterraExecutable, ASecondGameOnTheSameDataFolderExitsTwoAtOnceAndTheFirstPlaysOn) {
    Engine::TestWorld world;
    const fs::path data = world.dataDir() / "install";
    const std::string cloud = (world.dataDir() / "cloud").string();
    Outcome second;
    std::string logWhileSecondRan;
    Outcome first = PanterraRun::Run({"--headless", "--data-dir", data.string(), "--cloud-dir", cloud},
                                     "panterra: running headless until stopped", [&](pid_t child) {
                                         // Taken just before the second game starts; the first
                                         // one's final log is compared with it below.
                                         logWhileSecondRan = ReadFile(data / "panterra.log");
                                         second = PanterraRun::Run({"--headless", "--frames", "3", "--data-dir",
                                                                    data.string(), "--cloud-dir", cloud});
                                         ::kill(child, SIGTERM);
                                     });
    EXPECT_EQ(second.code, 2) << second.err;
    // Compared whole, with its newline, so any further output on the error stream fails the test.
    EXPECT_EQ(second.err, "panterra: another game is using " + data.string() + "\n");
    const std::string log = ReadFile(data / "panterra.log");
    // The final log must still begin with the snapshot, which fails if the second game emptied or
    // rewrote it. A line appended by its three frames is caught by the next check.
    EXPECT_EQ(log.rfind(logWhileSecondRan, 0), 0u) << "the second run wrote to the first one's log";
    EXPECT_EQ(log.find("ran 3 frames"), std::string::npos) << log;
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_NE(log.find("panterra: the quit event ran"), std::string::npos) << log;

    // Once the first has ended, the folder is free again.
    Outcome after =
        PanterraRun::Run({"--headless", "--frames", "3", "--data-dir", data.string(), "--cloud-dir", cloud});
    // The arguments refused above now succeed, which shows that the refusal came from the first
    // game and not from the arguments or the folder.
    EXPECT_EQ(after.code, 0) << after.err;
}

TEST(PanterraExecutable, ATruncatedLongLivedSetStopsTheStartUpWithOneLineNamingItAndCodeOne) {
    Engine::TestWorld world;
    const fs::path assets = world.dataDir() / "assets";
    // The damage is done to a copy, so the source tree stays whole for the other tests;
    // PANTERRA_ASSETS points the child at the copy.
    fs::copy(fs::path(PANTERRA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path prefab = assets / "prefabs" / "LongLived.json";
    // Half of the file leaves the JSON without its closing brackets, so it cannot parse.
    fs::resize_file(prefab, fs::file_size(prefab) / 2);
    // The frame count is a bound: if the start-up wrongly went on, the run would still end and its
    // log would say "ran 600 frames". The two empty arguments mean no text to wait for and no
    // callback.
    Outcome o = PanterraRun::Run({"--headless", "--frames", "600", "--data-dir", (world.dataDir() / "install").string(),
                                  "--cloud-dir", (world.dataDir() / "cloud").string()},
                                 {}, {}, {"PANTERRA_ASSETS=" + assets.string()});
    EXPECT_EQ(o.code, 1) << o.err;
    const auto lines = PanterraRun::LinesStartingWith(o.err, "error: start-up: ");
    ASSERT_EQ(lines.size(), 1u) << o.err;
    EXPECT_NE(lines[0].find("prefabs/LongLived.json"), std::string::npos) << lines[0];
    EXPECT_EQ(ReadFile(world.dataDir() / "install" / "panterra.log").find("ran 600 frames"), std::string::npos)
        << "the game stopped at once";
}

// The same set-up as for the truncated prefab, with a text resource damaged instead of a JSON one.
TEST(PanterraExecutable, ADamagedEnglishLanguageFileStopsTheStartUpWithOneLineNamingItAndCodeOne) {
    Engine::TestWorld world;
    const fs::path assets = world.dataDir() / "assets";
    fs::copy(fs::path(PANTERRA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    // Cut inside the second line, which then has no " = ".
    fs::resize_file(assets / "resources" / "LanguageData" / "English.txt", 20);
    Outcome o = PanterraRun::Run({"--headless", "--frames", "600", "--data-dir", (world.dataDir() / "install").string(),
                                  "--cloud-dir", (world.dataDir() / "cloud").string()},
                                 {}, {}, {"PANTERRA_ASSETS=" + assets.string()});
    EXPECT_EQ(o.code, 1) << o.err;
    const auto lines = PanterraRun::LinesStartingWith(o.err, "error: start-up: ");
    ASSERT_EQ(lines.size(), 1u) << o.err;
    // Looked for without its extension, so the message may name the resource with or without
    // ".txt".
    EXPECT_NE(lines[0].find("LanguageData/English"), std::string::npos) << lines[0];
}

TEST(PanterraExecutable, ALevelWhoseKitchenOrCustomerFileIsBrokenIsNotStartedAndCostsNothing) {
    // Each file is broken alone, in a fresh world with its own copy of the assets, so one failure
    // cannot hide the other.
    for (const char* broken : {"kitchen/DonutTruck.json", "prefabs/Customer.json"}) {
        SCOPED_TRACE(broken);
        Engine::TestWorld world;
        const fs::path assets = world.dataDir() / "assets";
        fs::copy(fs::path(PANTERRA_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        fs::resize_file(assets / broken, fs::file_size(assets / broken) / 2);
        const fs::path install = world.dataDir() / "install";
        Outcome o = PanterraRun::Run({"--headless", "--level", "DonutTruck", "1", "--autoplay", "--data-dir",
                                      install.string(), "--cloud-dir", (world.dataDir() / "cloud").string()},
                                     {}, {}, {"PANTERRA_ASSETS=" + assets.string()});
        // Code 2, unlike the 1 of a failed start-up: here the game starts and the level asked for
        // is refused.
        EXPECT_EQ(o.code, 2) << o.err;
        const auto lines = PanterraRun::LinesStartingWith(o.err, "error: LevelStarter: ");
        ASSERT_EQ(lines.size(), 1u) << o.err;
        // The stem drops folder and extension: "kitchen/DonutTruck.json" must be named as
        // "DonutTruck", "prefabs/Customer.json" as "Customer".
        EXPECT_NE(lines[0].find(fs::path(broken).stem().string()), std::string::npos) << lines[0];
        // ReadFile gives "" for a file that does not exist, so this also holds when no play log
        // was written.
        EXPECT_EQ(ReadFile(install / "play-log.jsonl").find("level-end"), std::string::npos)
            << "no level was played, so none was lost";
    }
}
