#pragma once
// The sign-in choices of an account link. onConnectFinish hears the resolve result of a completed link; fail runs when
// the player leaves without linking.
//
// The Apple button and iosObject are hidden when it wakes. Until its first frame the back key releases its stack
// entry, runs fail and destroys it; from then on the buttons act and the back key presses the exit button.
#include <functional>

#include "data/userdata/UserDataResolveResponse.h"
#include "foundation/popup/PopupBase.h"

namespace Panterra::Utility {
class BaseButton;
}

class PopupSignInOption : public PopupBase {
public:
    using Finish = std::function<void(ResolveDataResult)>;

    Engine::Ref<Panterra::Utility::BaseButton> btnExit;
    Engine::Ref<Panterra::Utility::BaseButton> btnSignInWithFacebook;
    Engine::Ref<Panterra::Utility::BaseButton> btnSignInWithApple;
    Engine::Ref<Engine::GameObject> iosObject;
    ENGINE_FIELDS_BASE(PopupSignInOption, PopupBase, btnExit, btnSignInWithFacebook, btnSignInWithApple, iosObject)

    // What the last initialisation gave it.
    Finish onConnectFinish;
    bool isReloadSceneMenuImmediately = false;
    bool isShowAskLife = false;
    Action fail;

    void Awake() override;
    void Start() override;

    virtual void Initialize(Finish onConnectFinish, bool isReloadSceneMenuImmediately, bool isShowAskLife, Action fail);
    // Closes, then starts the account link with the stored finish and reload flag.
    void OnLoginFacebook();
    // With isShowAskLife and the map's controller registered, opens the get-more-lives popup through the map's
    // lives button; then closes and runs fail.
    void OnClosePopup();
    // The Apple sign-in of the SignInWithApple component on this popup; closes on success and failure alike.
    void SignInWithAppleID();
};
