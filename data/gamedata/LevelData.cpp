/*
 * Searches a level's tiers in order for the first one that rewards a ticket, and turns its index
 * into a state by adding it to Easy, so tier order and enum order must agree.
 */
#include "data/gamedata/LevelData.h"

#include "data/gamedata/EReward.h"
#include "data/gamedata/EStateLevel.h"

namespace Panterra::GameData {

int LevelData::GetStateContainTicket() const {
    const std::string ticket = Engine::EnumName(EReward::Ticket);
    for (std::size_t tier = 0; tier < levelMission.size(); ++tier)
        for (const auto& r : levelMission[tier].reward)
            if (r.key == ticket) return Engine::ToUnderlying(EStateLevel::Easy) + static_cast<int>(tier);
    return -1;
}

int LevelData::GetStateContainTicket(const LevelData* level) { return level ? level->GetStateContainTicket() : -1; }

}  // namespace Panterra::GameData
