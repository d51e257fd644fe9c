/*
 * Routes the back key through the popup's own Close, so each way of closing that uses it leads
 * back to the settings popup.
 */
#include "retention/PopupNotificationSetting.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"

void PopupNotificationSetting::Awake() {
    exitAction = [self = Engine::Ref<PopupNotificationSetting>(this)] {
        if (self) self->Close({});
    };
}

void PopupNotificationSetting::Close(Action action) {
    // The caller's action, which may be empty, runs before settings open; without a popup
    // controller that last step is skipped.
    PopupBase::Close([action = std::move(action)] {
        if (action) action();
        if (auto* popups = FindService<PopupController>()) popups->ShowSetting();
    });
}

ENGINE_COMPONENT(PopupNotificationSetting)
