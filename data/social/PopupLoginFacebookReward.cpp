#include "data/social/PopupLoginFacebookReward.h"
#include "engine/core/ComponentRegistrar.h"

void PopupLoginFacebookReward::Initialize(Finish finish, bool reloadMenu, bool showAskLife, Action onFail) {
    onConnectFinish = std::move(finish);
    isReloadSceneMenuImmediately = reloadMenu;
    isShowAskLife = showAskLife;
    fail = std::move(onFail);
    exitAction = [self = Engine::Ref<PopupLoginFacebookReward>(this)] {
        if (self) self->Close({});
    };
}

ENGINE_COMPONENT(PopupLoginFacebookReward)
