#include "data/social/FacebookManager.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"

void FacebookManager::Awake() { ServiceLocator::Instance().Register<FacebookManager>(this); }

void FacebookManager::OnDestroy() { ServiceLocator::Instance().Remove<FacebookManager>(this); }

void FacebookManager::LinkDataByFacebook(Finish, bool reload) {
    isReloadSceneMenuImmediately = reload;
    PopupController* popups = FindService<PopupController>();
    if (!popups) return;
    popups->LockScene2(true);
    // No social login here yet: the login fails.
    popups->LockScene2(false);
    Engine::Ref<PopupController> self(popups);
    popups->ShowNotification(
        "noti_fb_title_fail", {}, "noti_fb_message_fail", {},
        [self] {
            if (self) self->ReleaseStack();
        },
        false);
}

ENGINE_COMPONENT(FacebookManager)
