/*
 * Closes the credits popup from its exit action and, in the close callback, runs the given action,
 * if there is one, before showing the settings popup.
 */
#include "app/PopupCredit.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"

void PopupCredit::Awake() {
    exitAction = [self = Engine::Ref<PopupCredit>(this)] {
        if (self) self->Close({});
    };
}

void PopupCredit::Close(Action action) {
    PopupBase::Close([action = std::move(action)] {
        if (action) action();
        if (auto* popups = FindService<PopupController>()) popups->ShowSetting();
    });
}

ENGINE_COMPONENT(PopupCredit)
