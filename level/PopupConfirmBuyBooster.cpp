#include "level/PopupConfirmBuyBooster.h"
#include "engine/core/ComponentRegistrar.h"

void PopupConfirmBuyBooster::Initialized(const std::string& type, const std::string& title, const std::string& icon,
                                         int value, int cost, const std::string& description, Action actionBuy,
                                         Action actionExit, bool isInfo) {
    this->type = type;
    this->title = title;
    this->icon = icon;
    this->value = value;
    this->cost = cost;
    this->description = description;
    this->actionBuy = std::move(actionBuy);
    this->actionExit = std::move(actionExit);
    this->isInfo = isInfo;
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupConfirmBuyBooster)
