#include "app/PopupNotEnoughCoin.h"
#include "engine/core/ComponentRegistrar.h"

void PopupNotEnoughCoin::Initialized(const std::string& title, int coin, int coinUpgrade, const std::string& coinSprite,
                                     int diamon, Action actionUpgrade, Action actionExit) {
    this->title = title;
    this->coin = coin;
    this->coinUpgrade = coinUpgrade;
    this->coinSprite = coinSprite;
    this->diamon = diamon;
    this->actionUpgrade = std::move(actionUpgrade);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupNotEnoughCoin)
