#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Root::Scripts::ScriptDatas::UserData {

// Saved progress of one tutorial.
struct TutorialStep {
    std::string step;  // the tutorial id
    bool isDone = false;

    bool operator==(const TutorialStep&) const = default;
    ENGINE_FIELDS(TutorialStep, step, isDone)
};

}  // namespace Root::Scripts::ScriptDatas::UserData
