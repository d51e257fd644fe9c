#pragma once
// The records of an old-format save, as the save migration reads them; any of them may be missing.
#include <optional>
#include <string>
#include <vector>

#include "data/userdata/User.h"
#include "data/userdata/UserAsset.h"
#include "data/userdata/UserGameProgress.h"
#include "data/userdata/UserHighScore.h"
#include "data/userdata/UserTask.h"
#include "data/userdata/UserTemp.h"
#include "data/userdata/UserTraining.h"

namespace Panterra::UserData {

struct UserDatabase {
    std::optional<User> user;
    std::optional<UserTemp> userTemp;
    std::optional<Root::Scripts::ScriptDatas::UserData::UserTraining> tutorial;
    std::optional<UserAsset> userAsset;
    std::optional<UserTask> userTask;
    std::optional<UserGameProgress> userProgress;
    std::optional<UserHighScore> userScore;
    bool isOldData = false;  // holds data not merged yet
    // The old local files it was read from (not saved): they go once the merged player is on file.
    std::string oldFilesFolder;
    std::vector<std::string> oldFileNames;

    bool operator==(const UserDatabase&) const = default;
    ENGINE_FIELDS(UserDatabase, user, userTemp, tutorial, userAsset, userTask, userProgress, userScore, isOldData)
};

}  // namespace Panterra::UserData
