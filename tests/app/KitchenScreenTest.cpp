// The kitchens as a player sees them: each New York truck and Paris restaurant played a while by the scripted player,
// headless, its layout file read back. Every station draws a picture, stations stand apart on the counter and clear of
// the HUD's buttons, and what lies on a tray (food, its clock) draws over the tray's machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "tests/app/PanterraRun.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    static Box Of(const Json& rect) {
        const float x = rect[0].get<float>(), y = rect[1].get<float>();
        return {x, y, x + rect[2].get<float>(), y + rect[3].get<float>()};
    }
    // Overlapping by more than a pixel's rounding.
    bool Overlaps(const Box& o) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > 1 && std::min(y1, o.y1) - std::max(y0, o.y0) > 1;
    }
    void Join(const Box& o) {
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
    }
};

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "Kitchen/Machines/Fryer/Tray0/Food/…" → {"Fryer", "Tray0", "Food/…"}; empty outside the machines.
std::vector<std::string> MachineParts(const std::string& path) {
    const std::string root = "Kitchen/Machines/";
    if (!StartsWith(path, root)) return {};
    std::vector<std::string> parts;
    std::string rest = path.substr(root.size());
    for (std::size_t i = 0; i < 2; ++i) {
        const auto slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string::npos) return parts;
        rest = rest.substr(slash + 1);
    }
    parts.push_back(rest);
    return parts;
}

bool IsTray(const std::string& name) { return StartsWith(name, "Tray"); }
bool DrawsOverTrays(const std::string& name) {
    return name.find("Clock") != std::string::npos || StartsWith(name, "Lock");
}

struct Case {
    const char* restaurant;
    int level;
};

void CheckKitchens(const std::vector<Case>& cases) {
    Engine::TestWorld world;
    std::map<std::string, int> foodsOf;
    for (const Case& c : cases) {
        const std::string where = std::string(c.restaurant) + " " + std::to_string(c.level);
        SCOPED_TRACE(where);
        const fs::path data = world.dataDir() / (std::string(c.restaurant) + std::to_string(c.level));
        const fs::path layout = data / "layout.json";
        fs::create_directories(data);
        PanterraRun::Outcome o =
            PanterraRun::Run({"--headless", "--level", c.restaurant, std::to_string(c.level), "--autoplay", "--frames",
                              "1500", "--layout-file", layout.string(), "--data-dir", data.string()});
        ASSERT_EQ(o.code, 0) << o.err;
        const Json doc = Json::parse(PanterraRun::ReadFile(layout));
        const Json& objects = doc.at("objects");

        std::map<std::string, Box> stations;  // a machine with its trays, or a dispenser
        std::vector<std::size_t> onTrays, ownParts;
        int foods = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const std::string path = objects[i].at("path");
            const bool kitchen = StartsWith(path, "Kitchen/") || StartsWith(path, "Customers/");
            for (const Json& part : objects[i].at("parts")) {
                if (kitchen && part.at("kind") == "box") {
                    EXPECT_EQ(part.value("alpha", 1.0), 0.0) << path << " draws a plain box, no picture";
                }
            }
            // What else a finger taps on the kitchen's screen: the dispensers, the HUD's boosters and pause.
            const bool hudButton = path == "GameplayUI/PauseButton" ||
                                   (StartsWith(path, "GameplayUI/Boosters/") &&
                                    path.find('/', std::string("GameplayUI/Boosters/").size()) == std::string::npos);
            if (StartsWith(path, "Kitchen/Dispensers/") || hudButton) stations[path] = Box::Of(objects[i].at("rect"));
            const auto parts = MachineParts(path);
            if (parts.empty()) continue;
            const std::string station = "Kitchen/Machines/" + parts[0];
            const Box own = Box::Of(objects[i].at("rect"));
            if (parts.size() == 1 || (parts.size() == 2 && IsTray(parts[1]))) {
                auto [it, fresh] = stations.try_emplace(station, own);
                if (!fresh) it->second.Join(own);
            }
            if (parts.size() >= 3 && IsTray(parts[1])) {
                onTrays.push_back(i);
                foods += StartsWith(parts[2], "Food/");
            }
            if (parts.size() >= 2 && !IsTray(parts[1]) && !DrawsOverTrays(parts[1])) ownParts.push_back(i);
        }
        foodsOf[c.restaurant] += foods;
        for (auto a = stations.begin(); a != stations.end(); ++a)
            for (auto b = std::next(a); b != stations.end(); ++b)
                EXPECT_FALSE(a->second.Overlaps(b->second)) << a->first << " overlaps " << b->first;
        // What lies on a tray draws after (over) every part of its machine that it touches.
        for (std::size_t t : onTrays)
            for (std::size_t p : ownParts) {
                const std::string tp = objects[t].at("path"), pp = objects[p].at("path");
                if (MachineParts(tp)[0] != MachineParts(pp)[0]) continue;
                if (!Box::Of(objects[t].at("rect")).Overlaps(Box::Of(objects[p].at("rect")))) continue;
                EXPECT_GT(t, p) << tp << " draws under " << pp;
            }
    }
    for (const auto& [restaurant, foods] : foodsOf) EXPECT_GT(foods, 0) << restaurant << ": no food on a tray seen";
}

TEST(KitchenScreen, EveryTrucksKitchenSweepDrawsPicturesKeepsStationsApartAndFoodOverItsMachine) {
    // Each truck's first level and one with more of its stations unlocked.
    CheckKitchens({{"DonutTruck", 1},
                   {"DonutTruck", 10},
                   {"BurgerTruck", 11},
                   {"BurgerTruck", 20},
                   {"BreakfastDinnerTruck", 32},
                   {"BreakfastDinnerTruck", 41},
                   {"SteakGrillTruck", 71},
                   {"SteakGrillTruck", 80}});
}

TEST(KitchenScreen, EveryParisKitchenSweepDrawsPicturesKeepsStationsApartAndFoodOverItsMachine) {
    // Each restaurant's first level and the one that brings its last station or food.
    CheckKitchens({{"PatisserieTruck", 1},
                   {"PatisserieTruck", 16},
                   {"Cafe", 41},
                   {"Cafe", 65},
                   {"FineDining", 81},
                   {"FineDining", 107}});
}

}  // namespace
