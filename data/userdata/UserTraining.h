#pragma once
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "tutorial/records/TutorialStep.h"

namespace Root::Scripts::ScriptDatas::UserData {

// Tutorial progress, saved under "UserTutorial".
struct UserTraining {
    std::string currentStep = "level1";  // never changed after construction
    std::vector<TutorialStep> tutorialSteps;

    bool operator==(const UserTraining&) const = default;
    ENGINE_FIELDS(UserTraining, currentStep, tutorialSteps)
};

}  // namespace Root::Scripts::ScriptDatas::UserData
