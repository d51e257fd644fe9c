/*
 * Stores one exit callback and also makes it the back-key action.
 */
#include "retention/PopupFriend.h"
#include "engine/core/ComponentRegistrar.h"

void PopupFriend::Initialize(Action onExit) {
    this->onExit = std::move(onExit);
    exitAction = this->onExit;
}

ENGINE_COMPONENT(PopupFriend)
