#include "level/PopupPauseInGame.h"
#include "engine/core/ComponentRegistrar.h"

void PopupPauseInGame::Initialized(const std::string& restaurant, const std::string& keyLevel, Action actionContinue,
                                   Action actionBackToMap) {
    this->restaurant = restaurant;
    this->keyLevel = keyLevel;
    this->actionContinue = std::move(actionContinue);
    this->actionBackToMap = std::move(actionBackToMap);
    exitAction = this->actionContinue;
}

ENGINE_COMPONENT(PopupPauseInGame)
