// `panterra --level`: the start-up stand-in boots, loads New York's data and starts the level asked for;
// the play log records the run, and the same seed replays it byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LevelOption.h"
#include "engine/testing/TestWorld.h"
#include "tests/app/PanterraRun.h"

namespace {
namespace fs = std::filesystem;
using PanterraRun::Outcome;

// The fixed arguments come first and the caller's follow. The data folder is where the run leaves
// its play log, so runs whose logs are compared need a folder each.
std::vector<std::string> Headless(const fs::path& data, std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The index of the first event of that name (and, when given, that customer), or -1.
long IndexOf(const std::vector<Engine::Json>& log, const std::string& event, int customer = -1) {
    // Missing fields fall back to defaults, so an entry without an event name or a customer is
    // passed over and does not throw. A negative customer matches every entry of that name. As 0
    // is a valid index, callers compare with 0 and never test for truth.
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].value("event", "") == event && (customer < 0 || log[i].value("customer", -1) == customer))
            return static_cast<long>(i);
    return -1;
}

}  // namespace

// Runs the program once and reads the order of events back from its log: the level starts,
// customer 1 stands, then customer 1 orders.
TEST(LevelOption, BootsStraightIntoTheLevelAndLogsTheFirstCustomersOrder) {
    Engine::TestWorld world;
    const fs::path data = world.dataDir() / "install";
    Outcome o = PanterraRun::Run(Headless(data, {"--frames", "2000", "--level", "DonutTruck", "1"}));
    ASSERT_EQ(o.code, 0) << o.err;

    const auto log = PanterraRun::PlayLogOf(data);
    const long start = IndexOf(log, "level-start");
    // Fatal, because a start of -1 would be used as an index just below. The whole log is printed
    // to show what happened instead.
    ASSERT_GE(start, 0) << PanterraRun::ReadFile(data / "play-log.jsonl");
    EXPECT_EQ(log[start]["restaurant"], "DonutTruck");
    EXPECT_EQ(log[start]["level"], 1);
    const long standing = IndexOf(log, "customer-standing", 1);
    const long order = IndexOf(log, "order", 1);
    ASSERT_GE(standing, 0);
    // Also covers a missing order: standing is at least 0 by now, so an order of -1 fails here
    // before it is used as an index.
    ASSERT_GT(order, standing);
    EXPECT_GT(log[order]["product"].get<int>(), 0);
    EXPECT_FALSE(log[order]["chain"].get<std::string>().empty());
    // Frame numbers never go back, and the customer comes after the level began.
    for (std::size_t i = 1; i < log.size(); ++i) EXPECT_GE(log[i]["frame"], log[i - 1]["frame"]) << i;
    // Strictly later, while neighbouring entries in the loop above may share a frame.
    EXPECT_GT(log[standing]["frame"], log[start]["frame"]);
    // The player was registered and the run ended through the quit event.
    const std::string run = PanterraRun::ReadFile(data / "panterra.log");
    EXPECT_NE(run.find("panterra: ran 2000 frames (headless)"), std::string::npos) << run;
}

TEST(LevelOption, AnUnknownRestaurantOrLevelIsOneLineAndCodeTwo) {
    Engine::TestWorld world;
    struct Case {
        std::vector<std::string> level;
        const char* says;
    };
    // Each text is searched for inside the line, so it may stop early; the first ends where the
    // list of restaurants would go on. DonutTruck 11 lies just past the truck's last level and
    // SteakGrillTruck 0 below any level.
    const Case cases[] = {
        {{"PizzaBoat", "1"}, "--level: no restaurant 'PizzaBoat' in this country (it has DonutTruck, "},
        {{"DonutTruck", "11"}, "--level: DonutTruck has no level 11 (its levels are 1 to 10)"},
        {{"SteakGrillTruck", "0"}, "--level: SteakGrillTruck has no level 0"},
        // Levels are numbered within the restaurant's own country.
        {{"Cafe", "12"}, "--level: Cafe has no level 12 (its levels are 41 to 80)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level[0] + " " + c.level[1]);
        // A fresh folder per case, run0 to run3, so the search for level-start can't find an entry
        // left by another case.
        const fs::path data = world.dataDir() / ("run" + std::to_string(n++));
        Outcome o = PanterraRun::Run(Headless(data, {"--frames", "3000", "--level", c.level[0], c.level[1]}));
        EXPECT_EQ(o.code, 2);
        // Picks out the option's own lines, so other output on the error stream does no harm, but
        // the message must still appear exactly once.
        const auto said = PanterraRun::LinesStartingWith(o.err, "panterra: --level");
        ASSERT_EQ(said.size(), 1u) << o.err;
        EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0];
        // A log without the event gives -1, which is what a refused start should leave.
        EXPECT_LT(IndexOf(PanterraRun::PlayLogOf(data), "level-start"), 0) << "a level started anyway";
    }
}

// Stricter than the test above: the whole error output is compared, and normal output must be
// empty. The frame counts 5, 0 and 100000 show that the refusal does not wait for a frame to run.
TEST(LevelOption, AnUnknownLevelIsRefusedBeforeTheFirstFrameWhateverFramesSaysAndWritesNothing) {
    Engine::TestWorld world;
    for (const char* frames : {"5", "0", "100000"}) {
        SCOPED_TRACE(frames);
        const fs::path data = world.dataDir() / ("run" + std::string(frames));
        Outcome o = PanterraRun::Run(Headless(data, {"--frames", frames, "--level", "DonutTruck", "999"}));
        EXPECT_EQ(o.code, 2);
        EXPECT_EQ(o.err, "panterra: --level: DonutTruck has no level 999 (its levels are 1 to 10)\n");
        EXPECT_EQ(o.out, "");
        // The test only names this folder and never makes it, so if it exists the refused run
        // created it.
        EXPECT_FALSE(fs::exists(data)) << "the refused start made its data folder";
    }
}

TEST(LevelOption, TheSameSeedGivesTheSameLogByteForByteAndAnotherSeedAnotherLog) {
    Engine::TestWorld world;
    // Each run gets its own folder and differs otherwise only in its seed. Anything in the play
    // log that depended on the folder or on the clock would break the comparison below.
    auto run = [&](const std::string& name, const std::string& seed) {
        const fs::path data = world.dataDir() / name;
        Outcome o =
            PanterraRun::Run(Headless(data, {"--frames", "2400", "--seed", seed, "--level", "BurgerTruck", "11"}));
        EXPECT_EQ(o.code, 0) << o.err;
        return PanterraRun::ReadFile(data / "play-log.jsonl");
    };
    const std::string first = run("a", "7"), second = run("b", "7");
    // Two logs that stop before the first order could be equal without proving anything, so an
    // order must be there first.
    ASSERT_NE(first.find("\"order\""), std::string::npos) << first;
    EXPECT_EQ(first, second);
    EXPECT_NE(run("c", "8"), first) << "the seed does not reach the customers' orders";
}

// The same comparison for a level outside New York. Each run starts in a new folder, so each must
// report that Paris gets its first-visit record.
TEST(LevelOption, AParisLevelOpensParisWithItsFirstVisitRecordAndTheSameSeedGivesTheSameLog) {
    Engine::TestWorld world;
    auto run = [&](const std::string& name, const std::string& seed) {
        const fs::path data = world.dataDir() / name;
        Outcome o = PanterraRun::Run(Headless(data, {"--frames", "2400", "--seed", seed, "--level", "Cafe", "41"}));
        EXPECT_EQ(o.code, 0) << o.err;
        const std::string log = PanterraRun::ReadFile(data / "panterra.log");
        // This line is in the program's general log, not in the play log that the runs are
        // compared by.
        EXPECT_NE(log.find("--level: Paris gets its first-visit record"), std::string::npos);
        return PanterraRun::ReadFile(data / "play-log.jsonl");
    };
    const std::string first = run("a", "7"), second = run("b", "7");
    ASSERT_NE(first.find("\"level-start\""), std::string::npos) << first.substr(0, 400);
    ASSERT_NE(first.find("\"order\""), std::string::npos) << first.substr(0, 400);
    EXPECT_EQ(first, second);
    EXPECT_NE(run("c", "8"), first);
}

// A plain lookup by name that needs no world or run. Japan and Italy are answered too, and an
// unknown name gives an empty string, not an error.
TEST(LevelOption, EachRestaurantOpensItsOwnCountryAndOtherNamesNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"DonutTruck", "NewYork"},
        {"SteakGrillTruck", "NewYork"},
        {"PatisserieTruck", "Paris"},
        {"FineDining", "Paris"},
        {"SushiBar", "Japan"},
        {"Seafood", "Japan"},
        {"Pizzeria", "Italy"},
        {"Ristorante", "Italy"},
        {"PizzaBoat", ""},
        {"cafe", ""},  // names are matched exactly
    };
    for (const auto& [restaurant, country] : cases)
        EXPECT_EQ(Panterra::App::LevelOption::CountryOf(restaurant), country) << restaurant;
}
