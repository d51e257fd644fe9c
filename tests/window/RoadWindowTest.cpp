// New York's road map in the window: a player who has won level 1 sees its button with a star and level 2
// highlighted as the level to play, both drawn where the layout file puts them.
#include <SDL.h>

#include <string>

#include "tests/window/WindowTestKit.h"

using namespace WindowTestKit;
namespace fs = std::filesystem;

namespace {

const std::string kButtons = "Menu/Map/NewYorkRoad/Road/Content/Buttons/";

std::string ButtonRoot(int level) {
    return kButtons + "Slot" + std::to_string(level) + "/Level" + std::to_string(level) + "/Root";
}

}  // namespace

TEST(RoadWindow, TheScreenshotShowsTheWonLevelAndTheLevelToPlayInTheirOwnColours) {
    fs::path data = FreshDir("road");
    std::string out;
    // Level 1 won by the scripted player: the save holds its star, the playable limit 2 and the revealed end 2.
    ASSERT_EQ(RunGame({"--headless", "--level", "DonutTruck", "1", "--autoplay", "--data-dir", data.string()}, &out,
                      false, 120),
              0)
        << out;
    ASSERT_NE(out.find("panterra: won"), std::string::npos) << out;

    fs::path shot = data / "road.png";
    ASSERT_EQ(RunGame({"--window", "--fixed-step", "--screenshot", shot.string(), "--until", "road-ready", "--frames",
                       "900", "--layout-file", (data / "layout.json").string(), "--data-dir", data.string()},
                      &out),
              0)
        << out;
    Picture pic(shot);
    ASSERT_TRUE(pic.s) << "no PNG written: " << out;
    auto layout = ReadJsonFile(data / "layout.json");
    ASSERT_TRUE(layout);
    auto won = RectOf(*layout, ButtonRoot(1));
    auto toPlay = RectOf(*layout, ButtonRoot(2));
    ASSERT_TRUE(won && toPlay);
    EXPECT_FALSE(RectOf(*layout, ButtonRoot(3))) << "level 3 lies beyond the revealed end";
    auto star = RectOf(*layout, ButtonRoot(1) + "/Star1");
    EXPECT_TRUE(star) << "level 1 shows its star";
    EXPECT_FALSE(RectOf(*layout, ButtonRoot(2) + "/Star1"));
    // Both buttons are drawn (their number over the button), not left as the road behind them.
    for (const auto& r : {*won, *toPlay}) EXPECT_GT(pic.Colours(r), 2u);

    // The level to play carries the marker's colour beside its number; the won level does not.
    Picture marker(fs::path(PANTERRA_BINARY).parent_path() / "assets/generated/map_level_marker.anim.png");
    ASSERT_TRUE(marker.s);
    const std::uint32_t highlight = marker.Rgb(marker.s->w / 2, marker.s->h / 2);
    auto beside = [&](Engine::Rect r) {
        return pic.Rgb(static_cast<int>(r.x + r.width * 0.12f), static_cast<int>(r.y + r.height * 0.5f));
    };
    EXPECT_EQ(beside(*toPlay), highlight);
    EXPECT_NE(beside(*won), highlight);
}
