#include "level/PopupOutOfGoal.h"
#include "engine/core/ComponentRegistrar.h"

void PopupOutOfGoal::Initialized(const std::string& keyTitle, const std::string& keyDescription,
                                 const std::string& keyName, const std::string& icon, int numberBooster,
                                 Action actionOk, Action actionExit) {
    this->keyTitle = keyTitle;
    this->keyDescription = keyDescription;
    this->keyName = keyName;
    this->icon = icon;
    this->numberBooster = numberBooster;
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupOutOfGoal)
