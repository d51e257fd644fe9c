#include "app/PopupUpgradeLock.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"

void PopupUpgradeLock::Initialized(const std::string& key, Action ok) {
    keyMessage = key;
    actionOk = std::move(ok);
    if (message) message->SetLanguageId(keyMessage, messageMultilanguageParams);
    Engine::Ref<PopupUpgradeLock> self(this);
    BindExit(buttonOk, [self] {
        if (!self) return;
        const Action run = self->actionOk;
        self->Hide({});
        if (run) run();
    });
}

ENGINE_COMPONENT(PopupUpgradeLock)
