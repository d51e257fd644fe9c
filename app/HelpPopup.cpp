/*
 * Close wraps the caller's action so that it runs before the settings popup is shown, both from
 * the callback given to PopupBase::Close; exitAction passes an empty action.
 */
#include "app/HelpPopup.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"

void HelpPopup::Awake() {
    exitAction = [self = Engine::Ref<HelpPopup>(this)] {
        if (self) self->Close({});
    };
}

void HelpPopup::Close(Action action) {
    PopupBase::Close([action = std::move(action)] {
        if (action) action();
        if (auto* popups = FindService<PopupController>()) popups->ShowSetting();
    });
}

ENGINE_COMPONENT(HelpPopup)
