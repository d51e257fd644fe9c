#include "shop/PopupDiamondIBShop.h"
#include "engine/core/ComponentRegistrar.h"

void PopupDiamondIBShop::Initialized(Action actionExit, Action actionBuyComplete) {
    this->actionExit = std::move(actionExit);
    this->actionBuyComplete = std::move(actionBuyComplete);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupDiamondIBShop)
