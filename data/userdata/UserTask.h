#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "retention/records/DailyTask.h"

namespace Panterra::UserData {

// Daily tasks, saved under "UserTask". Only merged old saves carry one; nothing in the game reads it.
struct UserTask {
    std::vector<DailyTask> dailyTasks;
    int currentTask = 0;
    std::int64_t taskStartTime = 0;  // ticks

    bool operator==(const UserTask&) const = default;
    ENGINE_FIELDS(UserTask, dailyTasks, currentTask, taskStartTime)
};

}  // namespace Panterra::UserData
