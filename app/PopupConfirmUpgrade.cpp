#include "app/PopupConfirmUpgrade.h"
#include "engine/core/ComponentRegistrar.h"

void PopupConfirmUpgrade::Initialized(const std::string& type, int level, const std::string& title, int cost,
                                      const std::string& costSprite, const std::vector<int>& profits,
                                      const std::vector<int>& amounts, const std::vector<float>& timeCooks,
                                      Action actionUpgrade, Action actionExit) {
    this->type = type;
    this->level = level;
    this->title = title;
    this->cost = cost;
    this->costSprite = costSprite;
    this->profits = profits;
    this->amounts = amounts;
    this->timeCooks = timeCooks;
    this->actionUpgrade = std::move(actionUpgrade);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupConfirmUpgrade)
