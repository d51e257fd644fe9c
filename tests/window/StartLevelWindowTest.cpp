// The scripted player plays from the road in the window: it taps the level under the marker, waits for the
// start-level popup to open, taps Play, wins, and goes on to level 2 through the popup.
#include <SDL.h>

#include <string>
#include <vector>

#include "tests/window/WindowTestKit.h"

using namespace WindowTestKit;
namespace fs = std::filesystem;

TEST(StartLevelWindow, TheScriptedPlayerStartsLevelOneAndThenLevelTwoFromTheRoad) {
    fs::path data = FreshDir("start-level");
    fs::path shot = data / "start-level.png";
    std::string out;
    ASSERT_EQ(RunGame({"--window", "--fixed-step", "--autoplay", "--frames", "8400", "--screenshot", shot.string(),
                       "--until", "start-level-shown", "--data-dir", data.string()},
                      &out, true, 240),
              0)
        << out;

    // What the player did, in order: a road button, Play once the popup is open, the level; twice.
    std::vector<std::string> steps;
    for (const Engine::Json& e : PlayLogOf(data)) {
        const std::string event = e.value("event", "");
        const std::string object = e.value("object", "");
        if (event == "tap" && object.find("/Buttons/Slot") != std::string::npos)
            steps.push_back("road " + object.substr(object.rfind('/') + 1));
        else if (event == "tap" && object.ends_with("PopupStartLevel/Board/ButtonStart")) steps.push_back("play");
        else if (event == "start-level-shown") steps.push_back("popup " + e.value("layout", ""));
        else if (event == "level-start") steps.push_back("level " + std::to_string(e.value("level", 0)));
        else if (event == "level-end") steps.push_back(e.value("result", ""));
    }
    // Level 2's popup may also open by itself after the win (the road offers the next level), so from
    // there on only the order of Play, the level and its end is fixed.
    const std::vector<std::string> first{"road Level1", "popup normal", "play", "level 1", "won"};
    ASSERT_GE(steps.size(), first.size()) << out;
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + static_cast<long>(first.size())), first);
    std::vector<std::string> rest;
    for (std::size_t i = first.size(); i < steps.size(); ++i)
        if (!steps[i].starts_with("popup") && !steps[i].starts_with("road")) rest.push_back(steps[i]);
    ASSERT_GE(rest.size(), 3u) << out;
    EXPECT_EQ(std::vector<std::string>(rest.begin(), rest.begin() + 3),
              (std::vector<std::string>{"play", "level 2", "won"}));

    // The shot is of the open popup: its dark board over the road and the green Play button on it (the
    // window is 540 x 960).
    Picture pic(shot);
    ASSERT_TRUE(pic.s) << "no PNG written: " << out;
    EXPECT_EQ(pic.Rgb(150, 690), 0x34405au) << "the board's own colour low on its left";
    const std::uint32_t play = pic.Rgb(300, 625);
    const auto r = (play >> 16) & 0xff, g = (play >> 8) & 0xff, b = play & 0xff;
    EXPECT_TRUE(g > r && g > b) << std::hex << play;
}
