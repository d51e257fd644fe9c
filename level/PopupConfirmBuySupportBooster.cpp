#include "level/PopupConfirmBuySupportBooster.h"
#include "engine/core/ComponentRegistrar.h"

void PopupConfirmBuySupportBooster::Initialized(const std::string& keyTitle, const std::string& keyDescription,
                                                const std::string& keyName, const std::string& iconMission,
                                                const std::string& iconBooster, int value, int cost, Action actionBuy,
                                                Action saveMe, Action actionExit) {
    this->keyTitle = keyTitle;
    this->keyDescription = keyDescription;
    this->keyName = keyName;
    this->iconMission = iconMission;
    this->iconBooster = iconBooster;
    this->value = value;
    this->cost = cost;
    this->actionBuy = std::move(actionBuy);
    this->saveMe = std::move(saveMe);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupConfirmBuySupportBooster)
