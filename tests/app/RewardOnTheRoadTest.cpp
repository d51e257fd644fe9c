// The built game end to end: a won level's coins are paid on the road as they fly in, once, even when the
// game is quit while they are in the air, and the next level's start popup then opens by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/base/Json.h"
#include "engine/testing/TestWorld.h"
#include "tests/app/PanterraRun.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;

// The text the layout shows at `path`, "" when it does not draw.
std::string TextAt(const fs::path& layout, const std::string& path) {
    const Json doc = Json::parse(PanterraRun::ReadFile(layout));
    for (const Json& o : doc.at("objects"))
        if (o.at("path") == path)
            for (const Json& part : o.at("parts"))
                if (part.at("kind") == "text") return part.at("text");
    return "";
}

TEST(RewardOnTheRoad, AWonLevelsCoinsArePaidOnceOnTheRoadAcrossAQuitMidFlightAndLevelTwoOpensByItself) {
    Engine::TestWorld world;
    const fs::path data = world.dataDir() / "player";
    fs::create_directories(data);
    const std::string dir = data.string();
    PanterraRun::Outcome won =
        PanterraRun::Run({"--headless", "--level", "DonutTruck", "1", "--autoplay", "--data-dir", dir});
    ASSERT_EQ(won.code, 0) << won.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(won.out, m, std::regex("won, \\d star, (\\d+) coins"))) << won.out;
    const std::string coins = m[1];
    ASSERT_NE(coins, "0");

    // Quit while the coins are in the air (the road is up near frame 430; they land about 2.5 s later).
    const fs::path early = data / "early.json";
    PanterraRun::Outcome quit =
        PanterraRun::Run({"--headless", "--data-dir", dir, "--frames", "540", "--layout-file", early.string()});
    ASSERT_EQ(quit.code, 0) << quit.err;
    EXPECT_EQ(TextAt(early, "Menu/Wallet/Coins/Value"), "0") << "not paid before they land";

    const fs::path late = data / "late.json";
    PanterraRun::Outcome paid =
        PanterraRun::Run({"--headless", "--data-dir", dir, "--frames", "900", "--layout-file", late.string()});
    ASSERT_EQ(paid.code, 0) << paid.err;
    EXPECT_EQ(TextAt(late, "Menu/Wallet/Coins/Value"), coins) << "paid once";
    EXPECT_EQ(TextAt(late, "LongLived/PopupSystem/Popups/PopupStartLevel/Board/Title"), "Level 2");

    // Paid: a further opening pays nothing more.
    PanterraRun::Outcome again =
        PanterraRun::Run({"--headless", "--data-dir", dir, "--frames", "900", "--layout-file", late.string()});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(TextAt(late, "Menu/Wallet/Coins/Value"), coins);
}

}  // namespace
