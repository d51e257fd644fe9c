#include "data/social/PopupSignInOption.h"
#include "engine/core/ComponentRegistrar.h"

void PopupSignInOption::Initialize(Finish finish, bool reloadMenu, bool showAskLife, Action onFail) {
    onConnectFinish = std::move(finish);
    isReloadSceneMenuImmediately = reloadMenu;
    isShowAskLife = showAskLife;
    fail = std::move(onFail);
    exitAction = [self = Engine::Ref<PopupSignInOption>(this)] {
        if (self) self->Close({});
    };
}

ENGINE_COMPONENT(PopupSignInOption)
