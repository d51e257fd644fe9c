/*
 * Stores the message key and both callbacks, with the exit callback doubling as the back-key
 * action.
 */
#include "retention/PopupCupcakeReachLimit.h"
#include "engine/core/ComponentRegistrar.h"

void PopupCupcakeReachLimit::Initialize(const std::string& keyMessage, Action collect, Action actionExit) {
    this->keyMessage = keyMessage;
    this->collect = std::move(collect);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupCupcakeReachLimit)
