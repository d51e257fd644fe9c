#pragma once
// A player in NewYork with a reached and a revealed map level, for the level's tests.
#include <memory>

#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"

namespace LevelTesting {

inline void MakePlayer(int maxLevel, int revealedLevel) {
    auto player = std::make_shared<Panterra::UserData::MainPlayerData>();
    UserGameProgress progress;
    progress.currentCountry = "NewYork";
    Country country;
    country.id = 1;
    country.countryName = "NewYork";
    country.currentRestaurant = "BurgerTruck";
    country.nextMapLevel = maxLevel;
    country.nextMapLevelToUnlockNextPath = revealedLevel;
    progress.countries.push_back(country);
    player->SetUserProgressData(progress);
    Panterra::UserData::MainPlayerData::currentPlayer = player;
}

}  // namespace LevelTesting
