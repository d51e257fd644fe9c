#include "map/PopupGiftLevel.h"
#include "engine/core/ComponentRegistrar.h"

void PopupGiftLevel::Initialized(std::int64_t current, int target, Action actionOk, Action actionExit, Action buy) {
    this->current = current;
    this->target = target;
    this->actionOk = std::move(actionOk);
    this->actionExit = std::move(actionExit);
    this->buy = std::move(buy);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupGiftLevel)
