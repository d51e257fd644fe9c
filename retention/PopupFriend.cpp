#include "retention/PopupFriend.h"

void PopupFriend::Initialize(Action onExit) {
    this->onExit = std::move(onExit);
    exitAction = this->onExit;
}

ENGINE_COMPONENT(PopupFriend)
