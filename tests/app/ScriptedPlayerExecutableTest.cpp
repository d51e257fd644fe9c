// The built panterra handing levels to the scripted player: the demo that a run with no options and no
// display plays, and --autoplay on a level given by --level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/testing/TestWorld.h"
#include "tests/app/PanterraRun.h"

namespace {

namespace fs = std::filesystem;

// Used with regex_match, so a line must fit from its first character to its last. "panterra: won,
// 1 star, 40 coins, 8 customers served" fits, the optional "s" taking both singular and plural,
// while "panterra: running" or an outcome with text after "served" does not.
const std::regex kOutcome(R"(panterra: (won|lost), \d+ stars?, \d+ coins, \d+ customers? served)");

// Filters in two steps, by the "panterra: " prefix and then by the whole pattern, so the program's
// other messages are not counted as outcomes. An output without an outcome gives an empty vector,
// so each test asserts a size of one before it reads front().
std::vector<std::string> OutcomeLines(const std::string& out) {
    std::vector<std::string> lines;
    for (const auto& line : PanterraRun::LinesStartingWith(out, "panterra: "))
        if (std::regex_match(line, kOutcome)) lines.push_back(line);
    return lines;
}

TEST(ScriptedPlayerExecutable, WithNoOptionsAndNoDisplayTheDemoPlaysNewYorkLevelOneAndLeavesNothingBehind) {
    Engine::TestWorld world;
    const fs::path temp = world.dataDir() / "tmp", home = world.dataDir() / "home";
    // Both folders must exist before the run, because fs::is_empty throws on a path that is not
    // there. Made here and empty, they also show anything that the run leaves in them.
    fs::create_directories(temp);
    fs::create_directories(home);
    // No level, data folder or --headless is passed, so the program has to choose the demo from
    // the lack of a display. TMPDIR and XDG_DATA_HOME point into the test world, which keeps the
    // run away from the real user's folders and lets the two emptiness checks at the end see what
    // it wrote.
    PanterraRun::Outcome o = PanterraRun::Run(
        {}, {}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "TMPDIR=" + temp.string(), "XDG_DATA_HOME=" + home.string()});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("no display; playing a demo"), std::string::npos) << o.out;
    const auto outcome = OutcomeLines(o.out);
    ASSERT_EQ(outcome.size(), 1u) << o.out;
    // Only the game's own lines reach the terminal, each once: the stand-ins' chatter and the traces are
    // in the log file.
    EXPECT_EQ(PanterraRun::Lines(o.out), 2) << o.out;
    EXPECT_EQ(PanterraRun::Lines(o.err), 0) << o.err;
    // rfind with position 0 can match only at the start of the string, so a result of 0 means
    // "starts with". The coins and the customers served are left open, and only the win and the
    // one star are fixed.
    EXPECT_EQ(outcome.front().rfind("panterra: won, 1 star, ", 0), 0u) << outcome.front();
    EXPECT_TRUE(fs::is_empty(temp)) << "the demo's own folder is gone";
    EXPECT_TRUE(fs::is_empty(home)) << "the player's own data folder is untouched";
}

TEST(ScriptedPlayerExecutable, AutoplayPlaysTheLevelOfLevelToItsEndAndTheRunEndsWithIt) {
    Engine::TestWorld world;
    const fs::path data = world.dataDir() / "install";
    // Level 11 is the first level of BurgerTruck. No frame count is given, so the run has to stop
    // by itself once the level has ended.
    PanterraRun::Outcome o =
        PanterraRun::Run({"--headless", "--level", "BurgerTruck", "11", "--autoplay", "--data-dir", data.string()});
    ASSERT_EQ(o.code, 0) << o.err;
    const auto outcome = OutcomeLines(o.out);
    ASSERT_EQ(outcome.size(), 1u) << o.out;
    EXPECT_EQ(outcome.front().rfind("panterra: won, 1 star, ", 0), 0u) << outcome.front();

    // The log shows the player's taps serving the level's customers up to the level's end.
    int taps = 0, serves = 0, ends = 0;
    // Each comparison adds 0 or 1 to its counter. An entry without an "event" key reads as an
    // empty string and counts for none of the three.
    for (const Engine::Json& e : PanterraRun::PlayLogOf(data)) {
        const std::string event = e.value("event", "");
        taps += event == "tap";
        serves += event == "serve";
        ends += event == "level-end";
    }
    EXPECT_GT(taps, 0);
    // A lower bound, so further serves do not fail the test, whereas the level's end has to be
    // logged exactly once.
    EXPECT_GE(serves, 8) << "every customer of the level";
    EXPECT_EQ(ends, 1);
}

TEST(ScriptedPlayerExecutable, AutoplayOnAParisLevelBootsANewPlayerIntoParisAndPrintsTheOutcome) {
    Engine::TestWorld world;
    const fs::path data = world.dataDir() / "install";
    // No option names a country here: the restaurant's name is all the program gets to tell it
    // that the level belongs to Paris.
    PanterraRun::Outcome o =
        PanterraRun::Run({"--headless", "--level", "Cafe", "41", "--autoplay", "--data-dir", data.string()});
    ASSERT_EQ(o.code, 0) << o.err;
    const auto outcome = OutcomeLines(o.out);
    ASSERT_EQ(outcome.size(), 1u) << o.out;
    EXPECT_EQ(outcome.front().rfind("panterra: won, 1 star, ", 0), 0u) << outcome.front();
    EXPECT_EQ(PanterraRun::Lines(o.err), 0) << o.err;
}

TEST(ScriptedPlayerExecutable, AutoplayWithoutALevelPlaysTheFirstLevelNotYetWonAndEndsWithItsOutcome) {
    Engine::TestWorld world;
    const fs::path data = world.dataDir() / "install";
    PanterraRun::Outcome o = PanterraRun::Run({"--headless", "--autoplay", "--data-dir", data.string()});
    ASSERT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("panterra: --autoplay: playing DonutTruck level 1"), std::string::npos) << o.out;
    const auto outcome = OutcomeLines(o.out);
    ASSERT_EQ(outcome.size(), 1u) << o.out;
    // Cuts the output from its last "panterra: " to the end and compares that with the outcome and
    // one newline, so nothing may be printed after it. The size check above guarantees that rfind
    // finds the prefix, since substr would throw on npos.
    EXPECT_EQ(o.out.substr(o.out.rfind("panterra: ")), outcome.front() + "\n") << "it ends with the outcome";
}

TEST(ScriptedPlayerExecutable, VerboseShowsTheLogOnTheTerminalToo) {
    Engine::TestWorld world;
    const fs::path data = world.dataDir() / "install";
    PanterraRun::Outcome o =
        PanterraRun::Run({"--headless", "--frames", "30", "--verbose", "--data-dir", data.string()});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.err.find("panterra: running"), std::string::npos) << o.err;
    // The same command in the same data folder without --verbose, so that the flag accounts for
    // the line being on the error stream in one run and not in the other.
    PanterraRun::Outcome quiet = PanterraRun::Run({"--headless", "--frames", "30", "--data-dir", data.string()});
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("panterra: running"), std::string::npos) << quiet.err;
    EXPECT_NE(PanterraRun::ReadFile(data / "panterra.log").find("panterra: running"), std::string::npos);
}

// The layout file is a tool's view: a plain run keeps none, --layout-file keeps it where asked, and a path in
// a folder that does not exist is refused before anything runs.
TEST(ScriptedPlayerExecutable, AHeadlessLevelKeepsNoLayoutFileUnlessOneIsAskedForWhereItsFolderExists) {
    Engine::TestWorld world;
    const fs::path plain = world.dataDir() / "plain";
    PanterraRun::Outcome o =
        PanterraRun::Run({"--headless", "--level", "DonutTruck", "1", "--autoplay", "--data-dir", plain.string()});
    ASSERT_EQ(o.code, 0) << o.err;
    ASSERT_EQ(OutcomeLines(o.out).size(), 1u) << o.out;
    std::vector<std::string> files;
    // Walks the subfolders too and keeps bare file names, so a layout.json at any depth is found.
    // The iterator throws if the folder does not exist, so the run must have made its data folder.
    for (const auto& e : fs::recursive_directory_iterator(plain)) files.push_back(e.path().filename().string());
    EXPECT_EQ(std::count(files.begin(), files.end(), "layout.json"), 0);
    EXPECT_TRUE(std::none_of(files.begin(), files.end(), [](const std::string& f) {
        return f.find(".tmp-") != std::string::npos;
    })) << "no temporary left behind";

    const fs::path asked = world.dataDir() / "asked", layout = world.dataDir() / "views" / "layout.json";
    // The folder has to be made first, since the program refuses a layout path whose folder does
    // not exist, as the last run of this test shows.
    fs::create_directories(layout.parent_path());
    o = PanterraRun::Run({"--headless", "--level", "DonutTruck", "1", "--frames", "120", "--layout-file",
                          layout.string(), "--data-dir", asked.string()});
    ASSERT_EQ(o.code, 0) << o.err;
    const Engine::Json doc = Engine::Json::parse(PanterraRun::ReadFile(layout));
    EXPECT_EQ(doc.value("unit", ""), "screen");
    // The empty array as the default makes a document without "objects" fail in the same way as
    // one with an empty list.
    EXPECT_FALSE(doc.value("objects", Engine::Json::array()).empty());
    EXPECT_FALSE(fs::exists(asked / "layout.json"));

    // The path fails at its folder, two levels of which do not exist. Exit code 2, a single error
    // line and a data folder that was never created show together that the refusal comes before
    // the run writes anything.
    o = PanterraRun::Run({"--headless", "--frames", "1", "--layout-file",
                          (world.dataDir() / "no" / "such" / "l.json").string(), "--data-dir",
                          (world.dataDir() / "refused").string()});
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(PanterraRun::Lines(o.err), 1) << o.err;
    EXPECT_NE(o.err.find("--layout-file"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("does not exist"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(world.dataDir() / "refused"));
}

}  // namespace
