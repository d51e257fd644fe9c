/*
 * Numbers the kinds of reward from 1, so 0 is none.
 */
#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

ENGINE_ENUM(EReward, int, (Diamond, 1), (Coin, 2), (Ticket, 3), (InfinityLive, 4))

}  // namespace Panterra::GameData
