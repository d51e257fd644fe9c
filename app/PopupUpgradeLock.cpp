#include "app/PopupUpgradeLock.h"
#include "engine/core/ComponentRegistrar.h"

void PopupUpgradeLock::Initialized(const std::string& keyMessage, Action actionOk) {
    this->keyMessage = keyMessage;
    this->actionOk = std::move(actionOk);
    exitAction = this->actionOk;
}

ENGINE_COMPONENT(PopupUpgradeLock)
