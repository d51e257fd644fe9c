#include "level/PopupLose.h"
#include "engine/core/ComponentRegistrar.h"

void PopupLose::Initialized(int level, const std::string& title, int currentMissionCompleted, int missionRequires,
                            const std::string& icon, const std::string& subMissionFail,
                            const std::string& iconSubmission, Action actionReplay, Action actionBackToMap,
                            Action actionExit) {
    this->level = level;
    this->title = title;
    this->currentMissionCompleted = currentMissionCompleted;
    this->missionRequires = missionRequires;
    this->icon = icon;
    this->subMissionFail = subMissionFail;
    this->iconSubmission = iconSubmission;
    this->actionReplay = std::move(actionReplay);
    this->actionBackToMap = std::move(actionBackToMap);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupLose)
