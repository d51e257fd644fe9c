#pragma once
// The sign-in choices of an account link. onConnectFinish hears the resolve result of a completed link; fail runs when
// it fails.
#include <functional>

#include "data/userdata/UserDataResolveResponse.h"
#include "foundation/popup/PopupBase.h"

class PopupSignInOption : public PopupBase {
public:
    using Finish = std::function<void(ResolveDataResult)>;

    // What the last initialisation gave it.
    Finish onConnectFinish;
    bool isReloadSceneMenuImmediately = false;
    bool isShowAskLife = false;
    Action fail;

    virtual void Initialize(Finish onConnectFinish, bool isReloadSceneMenuImmediately, bool isShowAskLife, Action fail);
};
