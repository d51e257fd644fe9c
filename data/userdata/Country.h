#pragma once
// Saved progress of one country and of its restaurants and levels.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// The saved result of one level.
struct RestaurantLevel {
    int id = 0;  // level number
    int star = 0;
    int loseStreak = 0;  // losses in a row
    std::string state;   // EStateLevel name
    int coin = 0;
    bool isShift = false;  // the marked extra-shift level of its road section

    bool operator==(const RestaurantLevel&) const = default;
    ENGINE_FIELDS(RestaurantLevel, id, star, loseStreak, state, coin, isShift)
};

struct Restaurant {
    int id = 0;         // the ERestaurant number for the playable restaurants
    std::string name;   // an ERestaurant name for the playable restaurants
    std::string state;  // EState name
    RestaurantLevel bonusLevel;
    std::vector<RestaurantLevel> levels;

    Restaurant() = default;
    explicit Restaurant(std::string name) : name(std::move(name)) {}
    bool operator==(const Restaurant&) const = default;
    ENGINE_FIELDS(Restaurant, id, name, state, bonusLevel, levels)
};

namespace Panterra::UserData {

struct UserRewardUnlockLevel {
    int id = 0;
    bool isClaimed = false;

    bool operator==(const UserRewardUnlockLevel&) const = default;
    ENGINE_FIELDS(UserRewardUnlockLevel, id, isClaimed)
};

}  // namespace Panterra::UserData

struct Country {
    int id = 0;               // the ECountry number
    std::string countryName;  // the ECountry name; the current country is found by it
    std::int64_t coins = 0;   // the secondary currency, per country
    std::int64_t tickets = 0;
    float scrollPositionX = 0;  // road-map scroll
    std::int64_t bonusLevelLastPlayedTime = 0;
    std::string currentRestaurant;  // ERestaurant name
    int currentMapLevel = 0;
    int nextMapLevel = 0;  // highest reached map level
    int nextMapLevelToUnlockNextPath = 10;
    std::vector<Restaurant> restaurants;
    std::vector<Panterra::GameData::StringIntSerialize> machineUpgrade;  // machine type -> upgrade level
    std::vector<Panterra::GameData::StringIntSerialize> foodUpgrade;     // food type -> upgrade level
    std::vector<Panterra::UserData::UserRewardUnlockLevel> rewardUnlocks;

    bool operator==(const Country&) const = default;
    ENGINE_FIELDS(Country, id, countryName, coins, tickets, scrollPositionX, bonusLevelLastPlayedTime,
                  currentRestaurant, currentMapLevel, nextMapLevel, nextMapLevelToUnlockNextPath, restaurants,
                  machineUpgrade, foodUpgrade, rewardUnlocks)
};
