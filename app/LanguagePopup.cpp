/*
 * Closing hands PopupBase::Close a callback that runs the caller's action, if there is one, and
 * then shows the settings; exitAction takes the same path without an action.
 */
#include "app/LanguagePopup.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"

void LanguagePopup::Awake() {
    exitAction = [self = Engine::Ref<LanguagePopup>(this)] {
        if (self) self->Close({});
    };
}

void LanguagePopup::Close(Action action) {
    PopupBase::Close([action = std::move(action)] {
        if (action) action();
        if (auto* popups = FindService<PopupController>()) popups->ShowSetting();
    });
}

ENGINE_COMPONENT(LanguagePopup)
