#pragma once
#include <string>
#include <vector>

#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// A flat mission override row of one level tier; amounts of 0 mean "none".
struct LevelCustomMission {
    std::string Level;  // level number, "-", tier from 1
    int Like = 0;
    int Dish = 0;
    int Coin = 0;
    int Customer = 0;
    int Time = 0;
    std::string Without;  // EMission name of the sub-mission; empty for none
    int Diamond = 0;
    int Ticket = 0;
    int customerFillingTime1 = 0;
    int customerMax1 = 0;
    int customerFillingTime2 = 0;
    int customerMax2 = 0;
    int customerFillingTime3 = 0;
    int customerMax3 = 0;
    int orderTimePool = 0;
    int orderTimeRecovery = 0;
    std::vector<StringIntSerialize> mission;  // built by ConvertToMision
    std::vector<StringIntSerialize> reward;   // built by ConvertToMision

    // Builds mission (Like, Dish, Coin, Customer, Time when non-zero, then Without with 1) and reward
    // (Diamond, Ticket when non-zero); returns the mission array.
    const std::vector<StringIntSerialize>& ConvertToMision();

    bool operator==(const LevelCustomMission&) const = default;
    ENGINE_FIELDS(LevelCustomMission, Level, Like, Dish, Coin, Customer, Time, Without, Diamond, Ticket,
                  customerFillingTime1, customerMax1, customerFillingTime2, customerMax2, customerFillingTime3,
                  customerMax3, orderTimePool, orderTimeRecovery, mission, reward)
};

struct LevelCustomMissionData {
    std::vector<LevelCustomMission> CustomerOrder;

    bool operator==(const LevelCustomMissionData&) const = default;
    ENGINE_FIELDS(LevelCustomMissionData, CustomerOrder)
};

}  // namespace Panterra::GameData
