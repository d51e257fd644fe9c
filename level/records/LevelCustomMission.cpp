#include "level/records/LevelCustomMission.h"

#include "data/gamedata/EMission.h"
#include "data/gamedata/EReward.h"

namespace Panterra::GameData {

const std::vector<StringIntSerialize>& LevelCustomMission::ConvertToMision() {
    mission.clear();
    reward.clear();
    auto addMission = [this](EMission kind, int amount) {
        if (amount != 0) mission.emplace_back(Engine::EnumName(kind), amount);
    };
    addMission(EMission::Like, Like);
    addMission(EMission::Dish, Dish);
    addMission(EMission::Coin, Coin);
    addMission(EMission::Customer, Customer);
    addMission(EMission::Time, Time);
    if (!Without.empty()) {
        // A name the enum does not have reads as its first value, as the data's reader always did.
        EMission sub = Engine::EnumParse<EMission>(Without).value_or(EMission::Coin);
        mission.emplace_back(Engine::EnumName(sub), 1);
    }
    if (Diamond != 0) reward.emplace_back(Engine::EnumName(EReward::Diamond), Diamond);
    if (Ticket != 0) reward.emplace_back(Engine::EnumName(EReward::Ticket), Ticket);
    return mission;
}

}  // namespace Panterra::GameData
