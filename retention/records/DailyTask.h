#pragma once
#include <vector>

#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// A daily task kept in the saved task record; carried, no game logic uses it.
struct DailyTask {
    std::vector<Panterra::GameData::StringIntSerialize> rewards;

    bool operator==(const DailyTask&) const = default;
    ENGINE_FIELDS(DailyTask, rewards)
};
