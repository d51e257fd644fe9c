#include "level/PopupWin.h"
#include "engine/core/ComponentRegistrar.h"

void PopupWin::Initialized(int level, const std::string& title, bool isDouble, int valueCoin,
                           const std::string& coinSprite, int valueCombo, int valueDiamon, bool haveTicket,
                           Action actionContinue, Action actionDoubleCoin, Action actionExit) {
    this->level = level;
    this->title = title;
    this->isDouble = isDouble;
    this->valueCoin = valueCoin;
    this->coinSprite = coinSprite;
    this->valueCombo = valueCombo;
    this->valueDiamon = valueDiamon;
    this->haveTicket = haveTicket;
    this->actionContinue = std::move(actionContinue);
    this->actionDoubleCoin = std::move(actionDoubleCoin);
    this->actionExit = std::move(actionExit);
    shownCoin = valueCoin;
    shownCombo = valueCombo;
    exitAction = this->actionExit;
}

void PopupWin::HideButtonWatchAds() { watchAdsButtonShown = false; }

void PopupWin::UpdateUIWithDoubleCoinByAds(int valueCoin, int valueCombo) {
    shownCoin = valueCoin * 2;
    shownCombo = valueCombo * 2;
}

ENGINE_COMPONENT(PopupWin)
