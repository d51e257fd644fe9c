#include "shop/PopupShop.h"
#include "engine/core/ComponentRegistrar.h"

void PopupShop::Initialized(Action actionExit, int index, bool isInit) {
    this->actionExit = std::move(actionExit);
    this->index = index;
    this->isInit = isInit;
    if (!isInit) ++builtContent;
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupShop)
