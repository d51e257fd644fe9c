#pragma once
// A player far into the game: every restaurant of three countries played to level 120, with scores, upgrades
// and tutorial steps, so that a save writes a document of realistic size.
#include <cstdint>
#include <string>

#include "data/gamedata/UserDefault.h"
#include "data/userdata/MainPlayerData.h"

namespace StoreTesting {

inline Panterra::UserData::MainPlayerData FullPlayer(const std::string& id) {
    Panterra::GameData::UserDefault defaults;
    defaults.primaryCurrency = 50;
    defaults.lives = 5;
    auto doc = Panterra::UserData::MainPlayerData::Register(id, defaults);
    auto* progress = doc.UserProgressData();
    auto* scores = doc.UserScoreData();
    const char* countries[] = {"NewYork", "Paris", "Tokyo"};
    for (int c = 0; c < 3; ++c) {
        if (c > 0) {
            Country country;
            country.id = c + 1;
            country.countryName = countries[c];
            for (int r = 0; r < 4; ++r) {
                Restaurant restaurant("Restaurant" + std::to_string(r + 1));
                restaurant.id = r + 1;
                country.restaurants.push_back(restaurant);
            }
            progress->countries.push_back(country);
            scores->listHighScore.emplace_back(c + 1, std::vector<Panterra::UserData::Score>{},
                                               std::vector<Panterra::UserData::Score>{});
        }
        Country& country = progress->countries[c];
        for (auto& restaurant : country.restaurants) {
            restaurant.state = "Unlocked";
            for (int level = 1; level <= 30; ++level) {
                RestaurantLevel l;
                l.id = level;
                l.star = 3;
                l.state = "Hard";
                l.coin = 1000 + level;
                restaurant.levels.push_back(l);
            }
        }
        for (int m = 0; m < 20; ++m) {
            country.machineUpgrade.push_back({"Machine" + std::to_string(m), 3});
            country.foodUpgrade.push_back({"Food" + std::to_string(m), 2});
        }
        for (int level = 1; level <= 120; ++level) scores->listHighScore[c].listScore.emplace_back(level, 1000 + level);
    }
    for (int t = 0; t < 40; ++t)
        doc.UserTutorialData()->tutorialSteps.push_back({"TUTORIAL_STEP_" + std::to_string(t), true});
    return doc;
}

// Writes `n` into the gems and into every level's coins, so that a document read back shows whether it is
// one whole save: every copy of the number agrees.
inline void StampPlayer(Panterra::UserData::MainPlayerData& doc, std::int64_t n) {
    doc.UserAssetData()->gem = n;
    doc.UserTempData()->exps = n;
    for (auto& country : doc.UserProgressData()->countries)
        for (auto& restaurant : country.restaurants)
            for (auto& level : restaurant.levels) level.coin = static_cast<int>(n);
}

// The stamp of a document, or -1 when its copies disagree.
inline std::int64_t StampOf(Panterra::UserData::MainPlayerData& doc) {
    const std::int64_t n = doc.UserAssetData()->gem;
    if (doc.UserTempData()->exps != n) return -1;
    for (auto& country : doc.UserProgressData()->countries)
        for (auto& restaurant : country.restaurants)
            for (auto& level : restaurant.levels)
                if (level.coin != static_cast<int>(n)) return -1;
    return n;
}

}  // namespace StoreTesting
