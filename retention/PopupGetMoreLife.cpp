#include "retention/PopupGetMoreLife.h"
#include "engine/core/ComponentRegistrar.h"

void PopupGetMoreLife::Initialized(Action actionRefill, Action actionFacebookAsk, Action actionWatchAd,
                                   Action actionExit) {
    this->actionRefill = std::move(actionRefill);
    this->actionFacebookAsk = std::move(actionFacebookAsk);
    this->actionWatchAd = std::move(actionWatchAd);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupGetMoreLife)
