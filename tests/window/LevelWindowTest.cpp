// A real New York level in the window: started by --level or by the road's button, drawn with its first
// customer standing, paused and resumed by the back key (Escape), and the first order built and served by
// a scripted pointer.
#include <map>
#include <sstream>

#include "engine/assets/Assets.h"
#include "tests/window/WindowTestKit.h"

using namespace WindowTestKit;
namespace fs = std::filesystem;

namespace {

// Matches at position 0 only, so "Customer" does not match a path with that word further in. The
// layout's order is kept, and a layout without "objects" gives an empty list.
std::vector<std::string> PathsStartingWith(const Engine::Json& layout, const std::string& prefix) {
    std::vector<std::string> paths;
    for (const auto& o : layout.value("objects", Engine::Json::array())) {
        const std::string path = o.value("path", "");
        if (path.rfind(prefix, 0) == 0) paths.push_back(path);
    }
    return paths;
}

std::string Output(const fs::path& file) { return Engine::Assets::ReadFile(file).value_or(""); }

// The donut truck's first level in a window, run until `event` is logged, the window focused.
Child StartLevelUntil(const fs::path& data, const char* event) {
    const fs::path output = data / "out.txt";
    Child game = Start({"--window", "--fixed-step", "--level", "DonutTruck", "1", "--frames", "36000", "--layout-file",
                        (data / "layout.json").string(), "--data-dir", data.string()},
                       output);
    // This helper returns a Child, and gtest's ASSERT macros need a void function, so failures are
    // recorded with EXPECT and callers stop on HasFailure().
    EXPECT_GT(game.pid, 0);
    EXPECT_TRUE(WaitFor([&] { return Logged(data, event); }, 90)) << Output(output);
    // Without a window argument, xdotool's keys go to the window that has the focus, so the Escape
    // presses of the tests depend on this step. The search blocks until a window with exactly this
    // title exists.
    EXPECT_EQ(Sh("xdotool search --sync --name '^Panterra$' windowfocus --sync"), 0);
    return game;
}

}  // namespace

TEST(LevelWindow, TheScreenshotShowsTheRunningLevelWithItsFirstCustomerStanding) {
    fs::path data = FreshDir("level-shot");
    fs::path shot = data / "level.png";
    std::string out;
    ASSERT_EQ(RunGame({"--window", "--fixed-step", "--level", "DonutTruck", "1", "--screenshot", shot.string(),
                       "--until", "customer-standing", "--frames", "1500", "--layout-file",
                       (data / "layout.json").string(), "--data-dir", data.string()},
                      &out, true, 120),
              0)
        << out;
    ASSERT_TRUE(Logged(data, "customer-standing")) << out;
    Picture pic(shot);
    ASSERT_TRUE(pic.s) << "no PNG written: " << out;
    auto layout = ReadJsonFile(data / "layout.json");
    ASSERT_TRUE(layout);

    // The background: the colour most of the picture's top-left corner has.
    const std::uint32_t background = pic.Rgb(2, pic.s->h / 2);
    // An object fails when its rectangle is one flat colour and its centre has the background's
    // colour. A plain red tray passes by its centre, and a textured one passes by having two or
    // more colours.
    auto differs = [&](const std::string& path) {
        auto r = RectOf(*layout, path);
        if (!r) return ::testing::AssertionFailure() << path << " is not in the layout";
        const Engine::Vector2 c = CentreOf(*r);
        if (pic.Colours(*r) < 2 && pic.Rgb(int(c.x), int(c.y)) == background)
            return ::testing::AssertionFailure() << path << " looks like the background";
        return ::testing::AssertionSuccess();
    };
    const auto trays = PathsStartingWith(*layout, "Kitchen/Machines/Fryer/Tray");
    const auto dispensers = PathsStartingWith(*layout, "Kitchen/Dispensers/");
    // The loops below check nothing when a list is empty, so a renamed path would pass unnoticed
    // without these two asserts.
    ASSERT_FALSE(trays.empty());
    ASSERT_FALSE(dispensers.empty());
    for (const auto& p : trays) EXPECT_TRUE(differs(p));
    for (const auto& p : dispensers) EXPECT_TRUE(differs(p));
    EXPECT_TRUE(differs("GameplayUI/Missions/Bar"));
    const auto customers = PathsStartingWith(*layout, "Customer");
    ASSERT_FALSE(customers.empty()) << "no customer drawn";
    EXPECT_TRUE(differs(customers.front()));
    auto text = RectOf(*layout, "GameplayUI/Missions/Text1");
    ASSERT_TRUE(text);
    // Stricter than differs(): a flat panel with one other colour on it has two colours and still
    // counts as blank.
    EXPECT_GT(pic.Colours(*text), 2u) << "the mission text is blank";
}

TEST(LevelWindow, EscapePausesTheLevelAndASecondEscapeResumesIt) {
    fs::path data = FreshDir("level-pause");
    fs::path output = data / "out.txt";
    Child game = StartLevelUntil(data, "customer-standing");
    // Stops here if StartLevelUntil recorded a failure, since its EXPECTs let the test run on.
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(Sh("xdotool key Escape"), 0);
    EXPECT_TRUE(WaitFor([&] { return Logged(data, "pause"); }, 10)) << Output(output);
    // The popup takes its time to show; a key meanwhile is not for it.
    ASSERT_EQ(Sh("xdotool sleep 1 key Escape"), 0);
    EXPECT_TRUE(WaitFor([&] { return Logged(data, "resume"); }, 10)) << Output(output);
    // Asks the window to close instead of killing the process, so the exit code checked next is
    // the game's own. If the game has not ended after 30 seconds, Wait gives -1 and the Child's
    // destructor kills it.
    ASSERT_TRUE(SendCloseRequest("Panterra"));
    EXPECT_EQ(game.Wait(30), 0);
}

TEST(LevelWindow, ThePausePopupsDimTakesEveryTapUntilEscapeResumes) {
    fs::path data = FreshDir("level-dim");
    fs::path output = data / "out.txt";
    Child game = StartLevelUntil(data, "customer-standing");
    ASSERT_FALSE(HasFailure());
    // Read before the pause, so the rectangles are those of the running level. The same points are
    // tapped while paused and again after resuming.
    auto layout = ReadJsonFile(data / "layout.json");
    ASSERT_TRUE(layout);
    const auto dough = RectOf(*layout, "Kitchen/Dispensers/Dough");
    const auto tray = RectOf(*layout, "Kitchen/Machines/Fryer/Tray0");
    const auto pause = RectOf(*layout, "GameplayUI/PauseButton");
    ASSERT_TRUE(dough && tray && pause);
    ASSERT_EQ(Sh("xdotool key Escape"), 0);
    ASSERT_TRUE(WaitFor([&] { return Logged(data, "pause"); }, 10)) << Output(output);
    ASSERT_EQ(Sh("xdotool sleep 1"), 0);  // the popup's show
    // Counted after the pause is logged and the popup has had its second to show, so the events of
    // pausing belong to the baseline.
    const std::size_t before = PlayLogOf(data).size();
    // Three kinds of target are tried: a dispenser, a machine's tray and a button of the level's
    // own interface.
    for (const auto& r : {*dough, *tray, *pause})
        ASSERT_EQ(Sh("xdotool mousemove --sync " + At(CentreOf(r)) + " click 1 sleep 0.3"), 0);
    // Nothing can be waited for when no event is expected, so a late one gets half a second to
    // reach the log before the count is compared.
    ASSERT_EQ(Sh("xdotool sleep 0.5"), 0);
    EXPECT_EQ(PlayLogOf(data).size(), before) << Engine::Assets::ReadFile(data / "play-log.jsonl").value_or("");

    ASSERT_EQ(Sh("xdotool key Escape"), 0);
    ASSERT_TRUE(WaitFor([&] { return Logged(data, "resume"); }, 10)) << Output(output);
    // The same tap on the dough now places food. This shows that the point was right and that the
    // silence above came from the pause.
    ASSERT_EQ(Sh("xdotool sleep 0.5 mousemove --sync " + At(CentreOf(*dough)) + " click 1"), 0);
    EXPECT_TRUE(WaitFor([&] { return Logged(data, "food-placed"); }, 10)) << Output(output);
    ASSERT_TRUE(SendCloseRequest("Panterra"));
    EXPECT_EQ(game.Wait(30), 0);
}

TEST(LevelWindow, TheRoadsLevelButtonOpensTheStartPopupWhoseStartStartsItsLevel) {
    fs::path data = FreshDir("menu");
    fs::path output = data / "out.txt";
    Child game = Start({"--window", "--fixed-step", "--frames", "36000", "--layout-file",
                        (data / "layout.json").string(), "--data-dir", data.string()},
                       output);
    ASSERT_GT(game.pid, 0);
    // Declared outside the lambda so that the layout of the last, successful poll is still there
    // for the click below.
    std::optional<Engine::Json> layout;
    const std::string button = "Menu/Map/NewYorkRoad/Road/Content/Buttons/Slot1/Level1/Root";
    // The click needs three things at once: the road reported ready, the button present in the
    // layout and the loader's screen gone from it.
    ASSERT_TRUE(WaitFor(
        [&] {
            // The loading screen takes every tap while it shows.
            layout = ReadJsonFile(data / "layout.json");
            return Logged(data, "road-ready") && layout && RectOf(*layout, button) &&
                   !RectOf(*layout, "LongLived/Loader/Screen");
        },
        90))
        << Output(output);
    ASSERT_EQ(Sh("xdotool search --sync --name '^Panterra$' windowfocus --sync"), 0);
    ASSERT_EQ(Sh("xdotool mousemove --sync " + At(CentreOf(*RectOf(*layout, button))) + " click 1"), 0);
    // The start-level popup opens over the road; once it has scaled in, its start button starts the level.
    const std::string startButton = "LongLived/PopupSystem/Popups/PopupStartLevel/Board/ButtonStart";
    // The button's rectangle in the current poll and in the one before. Two equal readings in a
    // row mean the popup has stopped scaling.
    std::optional<Engine::Rect> start, before;
    ASSERT_TRUE(WaitFor(
        [&] {
            before = start;
            layout = ReadJsonFile(data / "layout.json");
            start = layout ? RectOf(*layout, startButton) : std::nullopt;
            // Widths of 120, 180, 200 and 200 at an unchanged position end the wait on the fourth
            // poll. The first poll can't succeed because before is still empty. A completed sleep
            // exits with 0, so the comparison gives false and WaitFor polls again.
            if (!start || !before || start->x != before->x || start->y != before->y || start->width != before->width)
                return Sh("xdotool sleep 0.3") != 0;
            return true;
        },
        30))
        << Output(output);
    ASSERT_EQ(Sh("xdotool mousemove --sync " + At(CentreOf(*start)) + " click 1"), 0);
    EXPECT_TRUE(WaitFor([&] { return Logged(data, "level-start"); }, 60)) << Output(output);
    std::string restaurant;
    // If several level-start events are logged, the last one decides; with none, the name stays
    // empty and the check below fails.
    for (const auto& e : PlayLogOf(data))
        if (e.value("event", "") == "level-start") restaurant = e.value("restaurant", "");
    EXPECT_EQ(restaurant, "DonutTruck");
    ASSERT_TRUE(SendCloseRequest("Panterra"));
    EXPECT_EQ(game.Wait(30), 0);
}

// The dispensers of the donut truck's first level, by the food they give.
const std::map<std::string, std::string>& DonutDispensers() {
    // The keys are the food names as they appear in an order's chain. Being static, the map
    // outlives the call, so a reference to it can be returned.
    static const std::map<std::string, std::string> paths{{"Donut", "Kitchen/Dispensers/Dough"},
                                                          {"ChocolateIcing", "Kitchen/Dispensers/Chocolate"}};
    return paths;
}

TEST(LevelWindow, AScriptedPointerBuildsTheFirstCustomersOrderAndServesIt) {
    fs::path data = FreshDir("level-serve");
    fs::path output = data / "out.txt";
    Child game = StartLevelUntil(data, "order");
    ASSERT_FALSE(HasFailure());
    Engine::Json order;
    // Takes the first order in the log and stops, so orders of later customers do not change what
    // is built.
    for (const auto& e : PlayLogOf(data))
        if (e.value("event", "") == "order") {
            order = e;
            break;
        }
    const int customer = order.value("customer", -1);
    std::vector<std::string> chain;
    std::stringstream foods(order.value("chain", ""));
    // Splits the chain at its commas: "Donut,ChocolateIcing" becomes two entries, the donut first.
    // An empty chain gives no entries, which the next assert catches before front() is called.
    for (std::string f; std::getline(foods, f, ',');) chain.push_back(f);
    // The donut truck's donut: dough fried on the fryer, moved to the box, its topping added there.
    ASSERT_FALSE(chain.empty());
    ASSERT_EQ(chain.front(), "Donut") << "an order this test cannot build: " << order.dump();
    // Checked before the first tap, because at() below throws on a food the map does not hold.
    for (const auto& f : chain) ASSERT_TRUE(DonutDispensers().count(f)) << "no dispenser known for " << f;

    auto layout = ReadJsonFile(data / "layout.json");
    ASSERT_TRUE(layout);
    // Taps the centre of an object by its layout path. The pointer is moved in screen coordinates,
    // so the window's origin must lie at the screen's. A failed ASSERT in here leaves the lambda,
    // not the test.
    auto tap = [&](const std::string& path) {
        auto r = RectOf(*layout, path);
        ASSERT_TRUE(r) << path << " is not in the layout";
        ASSERT_EQ(Sh("xdotool mousemove --sync " + At(CentreOf(*r)) + " click 1"), 0);
    };
    tap(DonutDispensers().at("Donut"));
    std::string fryer = "Kitchen/Machines/Fryer/Tray0";
    // The tray's path is passed too, so food cooked on another tray does not end the wait. The
    // donut is tapped once it is logged as cooked.
    ASSERT_TRUE(WaitFor([&] { return Logged(data, "food-cooked", &fryer); }, 30)) << Output(output);
    tap(fryer);
    std::string box = "Kitchen/Machines/Box/Tray0";
    ASSERT_TRUE(WaitFor([&] { return Logged(data, "food-moved", &box); }, 10)) << Output(output);
    // Starts at 1 because chain[0] is the dough, which is already in the box.
    // "Donut,ChocolateIcing" needs one tap here, and a plain "Donut" none.
    for (std::size_t i = 1; i < chain.size(); ++i) tap(DonutDispensers().at(chain[i]));
    ASSERT_EQ(Sh("xdotool sleep 0.5"), 0);
    tap(box);

    // Both flags live outside the lambda and keep their value from poll to poll, so the failure
    // message can tell whether serving or payment was missing.
    bool served = false, paid = false;
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const auto& e : PlayLogOf(data)) {
                if (e.value("event", "") == "serve" && e.value("customer", -1) == customer) served = true;
                // The coins event is not matched to a customer. It counts once the serve to this
                // customer has been seen, and an amount of zero does not.
                if (served && e.value("event", "") == "coins" && e.value("amount", 0) > 0) paid = true;
            }
            return paid;
        },
        20))
        << "served: " << served << "\n"
        << Engine::Assets::ReadFile(data / "play-log.jsonl").value_or("");
    ASSERT_TRUE(SendCloseRequest("Panterra"));
    EXPECT_EQ(game.Wait(30), 0);
}
