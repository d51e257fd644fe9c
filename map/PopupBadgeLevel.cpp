#include "map/PopupBadgeLevel.h"
#include "engine/core/ComponentRegistrar.h"

void PopupBadgeLevel::Initialized(const std::string& keyTitle, const std::string& keyMessage,
                                  const std::string& iconBadge, Action actionOk, Action actionExit) {
    this->keyTitle = keyTitle;
    this->keyMessage = keyMessage;
    this->iconBadge = iconBadge;
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupBadgeLevel)
