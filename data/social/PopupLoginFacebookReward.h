#pragma once
// The reward for linking a Facebook account, with the button that starts the link. onConnectFinish hears the resolve
// result of a completed link; fail runs when the player leaves without linking.
//
// Initialize only stores; the back key closes it until its first frame, then presses the close button.
#include <functional>

#include "data/userdata/UserDataResolveResponse.h"
#include "foundation/popup/PopupBase.h"

namespace Panterra::Utility {
class BaseButton;
}

class PopupLoginFacebookReward : public PopupBase {
public:
    using Finish = std::function<void(ResolveDataResult)>;

    Engine::Ref<Panterra::Utility::BaseButton> btnLogin;
    Engine::Ref<Panterra::Utility::BaseButton> btnClose;
    ENGINE_FIELDS_BASE(PopupLoginFacebookReward, PopupBase, btnLogin, btnClose)

    // What the last initialisation gave it.
    Finish onConnectFinish;
    bool isReloadSceneMenuImmediately = false;
    bool isShowAskLife = false;
    Action fail;

    void Start() override;

    virtual void Initialize(Finish onConnectFinish, bool isReloadSceneMenuImmediately, bool isShowAskLife, Action fail);
    // As PopupSignInOption's.
    void OnLoginFacebook();
    void OnClosePopup();
};
