// The game's executable in a window under the X server: its screenshot, a scripted pointer playing a
// kitchen, the close button, and its options.
#include <SDL.h>
#include <SDL_image.h>

#include <set>

#include "engine/assets/Assets.h"
#include "tests/window/WindowTestKit.h"

using namespace WindowTestKit;
namespace fs = std::filesystem;

namespace {

const std::string kKitchen = std::string(PANTERRA_SOURCE_DIR) + "/tests/fixtures/window/grill_kitchen.json";
// A sampled pixel equal to this counts as nothing drawn there, so a station passes only if its
// centre pixel has some other colour.
constexpr std::uint32_t kBackground = 0x202830;

}  // namespace

TEST(GameWindow, ScreenshotShowsEveryStationAndTheSceneTextAtTheLayoutsRectangles) {
    fs::path data = FreshDir("shot");
    fs::path shot = data / "k.png";
    std::string out;
    ASSERT_EQ(RunGame({"--window", "--fixed-step", "--scene", kKitchen, "--screenshot", shot.string(), "--frames", "60",
                       "--layout-file", (data / "layout.json").string(), "--data-dir", data.string()},
                      &out),
              0)
        << out;
    Picture pic(shot);
    // The size checks below dereference pic.s, so a missing picture has to stop the test here.
    ASSERT_TRUE(pic.s) << "no PNG written: " << out;
    EXPECT_EQ(pic.s->w, 540);
    EXPECT_EQ(pic.s->h, 960);
    auto layout = ReadJsonFile(data / "layout.json");
    ASSERT_TRUE(layout);
    // These two values are what let the layout's rectangles be used directly as pixel coordinates
    // in the screenshot, with no scaling or vertical flip.
    EXPECT_EQ((*layout)["unit"], "window");
    EXPECT_EQ((*layout)["origin"], "top-left");

    int stations = 0;
    for (const auto& o : (*layout)["objects"]) {
        const std::string path = o["path"];
        // rfind with position 0 can match only at the start, so this keeps paths that begin with
        // either prefix. Nested objects such as Kitchen/Machines/Grill/Tray0 therefore count as
        // stations too, while the parent Kitchen/Machines, lacking the final slash, does not.
        if (path.rfind("Kitchen/Machines/", 0) != 0 && path.rfind("Kitchen/Dispensers/", 0) != 0) continue;
        ++stations;
        auto r = RectOf(*layout, path);
        ASSERT_TRUE(r);
        Engine::Vector2 c = CentreOf(*r);
        EXPECT_NE(pic.Rgb(static_cast<int>(c.x), static_cast<int>(c.y)), kBackground) << path;
    }
    // Three machines with five trays, two dispensers.
    EXPECT_GE(stations, 10);
    for (const char* must : {"Kitchen/Machines/Grill/Tray0", "Kitchen/Machines/Bin", "Kitchen/Dispensers/Patties"})
        EXPECT_TRUE(RectOf(*layout, must)) << must;

    auto title = RectOf(*layout, "Title");
    ASSERT_TRUE(title);
    // A blank rectangle gives one distinct colour and flat shapes on a flat ground give two, so
    // the check asks for at least three, as blended glyph edges produce.
    std::set<std::uint32_t> colours;
    for (int y = static_cast<int>(title->y); y < static_cast<int>(title->y + title->height); ++y)
        for (int x = static_cast<int>(title->x); x < static_cast<int>(title->x + title->width); ++x)
            colours.insert(pic.Rgb(x, y));
    EXPECT_GT(colours.size(), 2u) << "the title's text is blank";
}

TEST(GameWindow, AScriptedPointerCooksBurnsAndBinsAFoodAndTheCloseButtonQuits) {
    fs::path data = FreshDir("play");
    fs::path output = data / "out.txt";
    // The frame count is only a ceiling: the game has to be still running when the close request
    // is sent at the end, so it must outlast every wait in between.
    Child game = Start({"--window", "--fixed-step", "--scene", kKitchen, "--frames", "36000", "--layout-file",
                        (data / "layout.json").string(), "--data-dir", data.string()},
                       output);
    ASSERT_GT(game.pid, 0);
    std::optional<Engine::Json> layout;
    // The layout file appears some time after the start, so it is read again until it lists the
    // dispenser. The lambda assigns the captured variable, which leaves the successful read in
    // place for the clicks below.
    ASSERT_TRUE(WaitFor(
        [&] {
            layout = ReadJsonFile(data / "layout.json");
            return layout && RectOf(*layout, "Kitchen/Dispensers/Patties");
        },
        20))
        << Engine::Assets::ReadFile(output).value_or("");
    // The search waits for the window to exist before focusing it. The anchors demand the whole
    // title, so a window called PanterraProbe would not match.
    ASSERT_EQ(Sh("xdotool search --sync --name '^Panterra$' windowfocus --sync"), 0);

    const auto patties = CentreOf(*RectOf(*layout, "Kitchen/Dispensers/Patties"));
    const auto tray = CentreOf(*RectOf(*layout, "Kitchen/Machines/Grill/Tray0"));
    ASSERT_EQ(Sh("xdotool mousemove --sync " + At(patties) + " click 1"), 0);
    EXPECT_TRUE(WaitFor([&] { return Logged(data, "food-placed"); }, 10));
    // Passing this path narrows the log search to events of the one tray. Waiting for the burn
    // before tapping matters, because the throw is expected of burned food.
    std::string grillTray = "Kitchen/Machines/Grill/Tray0";
    EXPECT_TRUE(WaitFor([&] { return Logged(data, "food-cooked", &grillTray); }, 10));
    EXPECT_TRUE(WaitFor([&] { return Logged(data, "food-burned", &grillTray); }, 10));
    // Unpaced frames run faster than the wall clock: a short real gap keeps the taps within a double tap.
    ASSERT_EQ(Sh("xdotool mousemove --sync " + At(tray) + " click --repeat 2 --delay 30 1"), 0);
    EXPECT_TRUE(WaitFor([&] { return Logged(data, "food-thrown", &grillTray); }, 10));
    // Checked once without waiting: the double tap must already be in the log by the time the
    // throw is seen.
    EXPECT_TRUE(Logged(data, "double-tap", &grillTray));

    // A long press on the dispenser (held 1.6 s, the recogniser asks for 1 s).
    std::string dispenser = "Kitchen/Dispensers/Patties";
    ASSERT_EQ(Sh("xdotool mousemove --sync " + At(patties) + " mousedown 1 sleep 1.6 mouseup 1"), 0);
    EXPECT_TRUE(WaitFor([&] { return Logged(data, "long-press", &dispenser); }, 10));

    // The order of the kitchen's events as they were logged.
    std::vector<std::string> order;
    for (const auto& e : PlayLogOf(data)) {
        std::string name = e["event"];
        // Only neighbouring repeats are merged: tap, tap, food-placed, tap becomes tap,
        // food-placed, tap.
        if (order.empty() || order.back() != name) order.push_back(name);
        EXPECT_TRUE(e.contains("frame"));
    }
    // Gives the first occurrence, or order.size() for a name that never occurred. A missing name
    // on the left of a comparison thus fails it, but a missing food-thrown would still compare as
    // last; the earlier wait is what proves it happened.
    auto pos = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(pos("tap"), pos("food-placed"));
    EXPECT_LT(pos("food-placed"), pos("food-cooked"));
    EXPECT_LT(pos("food-cooked"), pos("food-burned"));
    EXPECT_LT(pos("food-burned"), pos("food-thrown"));

    ASSERT_TRUE(SendCloseRequest("Panterra"));
    // Waiting for the exit comes before reading the log, so that lines written during shutdown are
    // in it.
    EXPECT_EQ(game.Wait(20), 0);
    std::string log = Engine::Assets::ReadFile(data / "panterra.log").value_or("");
    EXPECT_NE(log.find("the quit event ran"), std::string::npos) << log;
}

TEST(GameOptions, ABadWindowOptionStopsWithOneLineAndCodeTwo) {
    fs::path data = FreshDir("options");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", "no-such-scene"}, "no scene asset 'scenes/no-such-scene'"},
        {{"--window", "--screenshot", "/no/such/folder/k.png"}, "does not exist"},
        {{"--screenshot", (data / "k.png").string()}, "--screenshot needs --window"},
        {{"--window", "--window-size", "12x12"}, "--window-size needs"},
        {{"--window", "--until", "tap"}, "--until needs --screenshot"},
        {{"--headless", "--window"}, "exclude each other"},
        {{"--layout-file", "/no/such/folder/layout.json"}, "does not exist"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Appended last, so the first case runs as --scene --data-dir followed by the folder: the
        // error is expected even though another option follows, which means an option name must
        // not be taken as the scene.
        args.insert(args.end(), {"--data-dir", (data / "d").string()});
        std::string out;
        EXPECT_EQ(RunGame(args, &out), 2) << c.says;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        // Exactly one newline in the captured output proves that nothing else was printed around
        // the message.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    // All cases share this data folder, so one check after the loop shows that none of them got as
    // far as writing a play log.
    EXPECT_FALSE(fs::exists(data / "d" / "play-log.jsonl"));
}

TEST(GameOptions, WithoutWindowTheGameRunsHeadlessEvenWithNoDisplay) {
    fs::path data = FreshDir("headless");
    std::string out;
    EXPECT_EQ(RunGame({"--frames", "30", "--scene", kKitchen, "--data-dir", data.string()}, &out, false), 0) << out;
    std::string log = Engine::Assets::ReadFile(data / "panterra.log").value_or("");
    EXPECT_NE(log.find("ran 30 frames (headless)"), std::string::npos) << log;
    // This has to come before the second run, which writes its layout to the same path.
    EXPECT_FALSE(fs::exists(data / "layout.json")) << "kept only when asked for";
    EXPECT_EQ(RunGame({"--frames", "30", "--scene", kKitchen, "--layout-file", (data / "layout.json").string(),
                       "--data-dir", data.string()},
                      &out, false),
              0)
        << out;
    auto layout = ReadJsonFile(data / "layout.json");
    ASSERT_TRUE(layout);
    // The same scene reports window units when run with --window, so rectangles from the two modes
    // are not interchangeable.
    EXPECT_EQ((*layout)["unit"], "screen");
    EXPECT_TRUE(RectOf(*layout, "Kitchen/Dispensers/Patties"));
}
