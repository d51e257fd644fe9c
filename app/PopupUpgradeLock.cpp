/*
 * Shows the message of a language key with its parameters and binds the OK button to the stored
 * action.
 */
#include "app/PopupUpgradeLock.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"

void PopupUpgradeLock::Initialized(const std::string& key, Action ok) {
    keyMessage = key;
    actionOk = std::move(ok);
    // The parameters are read here, so SetMultilanguageParams has to be called before Initialized.
    if (message) message->SetLanguageId(keyMessage, messageMultilanguageParams);
    BindExit(buttonOk, HideThenRun(&PopupUpgradeLock::actionOk));
}

ENGINE_COMPONENT(PopupUpgradeLock)
