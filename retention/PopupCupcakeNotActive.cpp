/*
 * Stores the text key and both callbacks, with the exit callback doubling as the back-key action.
 */
#include "retention/PopupCupcakeNotActive.h"
#include "engine/core/ComponentRegistrar.h"

void PopupCupcakeNotActive::Initialized(const std::string& keyText, Action actionFindTicket, Action actionExit) {
    this->keyText = keyText;
    this->actionFindTicket = std::move(actionFindTicket);
    this->actionExit = std::move(actionExit);
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupCupcakeNotActive)
