/*
 * Wires the popup's two buttons to the shared sign-in steps, handing them what Initialize stored,
 * so Initialize has to run before a tap.
 */
#include "data/social/PopupLoginFacebookReward.h"

#include "data/social/SignInPopupSteps.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

void PopupLoginFacebookReward::Initialize(Finish finish, bool reloadMenu, bool showAskLife, Action onFail) {
    onConnectFinish = std::move(finish);
    isReloadSceneMenuImmediately = reloadMenu;
    isShowAskLife = showAskLife;
    fail = std::move(onFail);
    // Keeps a Ref and tests it at the press, so a popup already gone is left alone.
    exitAction = [self = Engine::Ref<PopupLoginFacebookReward>(this)] {
        if (self) self->Close({});
    };
}

void PopupLoginFacebookReward::Start() {
    BindTap(btnLogin, [this] { OnLoginFacebook(); });
    BindExit(btnClose, [this] { OnClosePopup(); });
}

void PopupLoginFacebookReward::OnLoginFacebook() {
    // The callbacks are passed as copies, so the link does not depend on this popup's fields once
    // it closes.
    SignInPopupSteps::CloseThenLink(*this, onConnectFinish, isReloadSceneMenuImmediately, fail);
}

void PopupLoginFacebookReward::OnClosePopup() { SignInPopupSteps::CloseWithoutLink(*this, isShowAskLife, fail); }

ENGINE_COMPONENT(PopupLoginFacebookReward)
