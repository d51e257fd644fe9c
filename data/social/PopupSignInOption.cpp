/*
 * Offers the Facebook link, the Apple sign-in and a way out. Initialize stores the callbacks and
 * flags, Start binds the buttons, and each tap reads the stored values at that moment. The
 * Facebook and exit paths go through the shared steps, while Apple's is handled by a component on
 * the same object.
 */
#include "data/social/PopupSignInOption.h"

#include "data/firebase/SignInWithApple.h"
#include "data/social/SignInPopupSteps.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"

void PopupSignInOption::Awake() {
    if (btnSignInWithApple) btnSignInWithApple->gameObject().SetActive(false);
    if (iosObject) iosObject->SetActive(false);
}

void PopupSignInOption::Initialize(Finish finish, bool reloadMenu, bool showAskLife, Action onFail) {
    onConnectFinish = std::move(finish);
    isReloadSceneMenuImmediately = reloadMenu;
    isShowAskLife = showAskLife;
    fail = std::move(onFail);
    // Before the first frame wires the buttons, the back key leaves at once.
    exitAction = [self = Engine::Ref<PopupSignInOption>(this)] {
        if (!self) return;
        // The stack entry is released by hand because this path skips Close. Destroy comes last,
        // since fail is a member of the popup being destroyed.
        if (auto* popups = FindService<PopupController>()) popups->ReleaseStack(self.Get());
        if (self->fail) self->fail();
        Engine::Destroy(&self->gameObject());
    };
}

void PopupSignInOption::Start() {
    BindTap(btnSignInWithFacebook, [this] { OnLoginFacebook(); });
    BindTap(btnSignInWithApple, [this] { SignInWithAppleID(); });
    BindExit(btnExit, [this] { OnClosePopup(); });
}

void PopupSignInOption::OnLoginFacebook() {
    SignInPopupSteps::CloseThenLink(*this, onConnectFinish, isReloadSceneMenuImmediately, fail);
}

void PopupSignInOption::OnClosePopup() { SignInPopupSteps::CloseWithoutLink(*this, isShowAskLife, fail); }

void PopupSignInOption::SignInWithAppleID() {
    Engine::Ref<PopupSignInOption> self(this);
    auto close = [self] {
        // The answer may come after the popup is gone or already hiding, so both are tested to
        // avoid a second Close.
        if (self && !self->isHiding) self->Close({});
    };
    auto* apple = GetComponent<SignInWithApple>();
    // Without the component no answer would ever call close, so it is called here.
    if (!apple) {
        Engine::LogError("sign-in popup: no Apple sign-in on the popup");
        close();
        return;
    }
    apple->SignInWithAppleID(close, close);
}

ENGINE_COMPONENT(PopupSignInOption)
